/*
 * Finds fonts by name, size and weight and brushes by colour, making the GDI object on the first
 * request. The cache keeps ownership of the handles it returns, so callers must not delete them.
 */
#include "forms/win32/GdiCache.h"

namespace vlq::forms::win32 {

HFONT GdiCache::font(const Font& f) {
  const auto key = std::make_tuple(f.name, f.size, f.bold);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    HFONT handle =
        CreateFontA(metrics_.fontHeight(f.size), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE,
                    FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, f.name.c_str());
    it = fonts_.emplace(key, GdiObject<HFONT>(handle)).first;
  }
  return it->second.get();
}

HBRUSH GdiCache::brush(Color c) {
  // One byte per channel keeps the keys distinct: red 255, green 128, blue 0 gives 0xFF8000.
  const uint32_t key = (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
  auto it = brushes_.find(key);
  if (it == brushes_.end())
    it = brushes_.emplace(key, GdiObject<HBRUSH>(CreateSolidBrush(colorRef(c)))).first;
  return it->second.get();
}

}  // namespace vlq::forms::win32
