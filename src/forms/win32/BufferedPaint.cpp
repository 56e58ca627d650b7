/*
 * Paints a window through a memory bitmap that outlives the single paint. paintBuffered asks the
 * BackBuffer for a context large enough for the client area, lets draw fill it and copies the part
 * that needs repainting to the window. The buffer grows when needed and does not shrink.
 */
#include "forms/win32/BufferedPaint.h"

#include <algorithm>

namespace vlq::forms::win32 {

BackBuffer::~BackBuffer() {
  // A bitmap cannot be deleted while it is selected into a context, and bitmap_, declared after
  // dc_, is destroyed before it.
  if (original_) SelectObject(dc_.get(), original_);
}

HDC BackBuffer::bitmapDc(HDC dc, int width, int height) {
  if (!dc_) {
    dc_.reset(CreateCompatibleDC(dc));
    if (!dc_) return nullptr;
  }
  if (width > size_.cx || height > size_.cy) {
    // Each side grows on its own: after 800 x 600, a request for 600 x 700 makes 800 x 700.
    const SIZE grown{std::max(width, static_cast<int>(size_.cx)),
                     std::max(height, static_cast<int>(size_.cy))};
    // Made from the window's dc, since a new memory context holds a monochrome bitmap and would
    // give another.
    GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, grown.cx, grown.cy));
    if (!bitmap) return nullptr;
    const HGDIOBJ previous = SelectObject(dc_.get(), bitmap.get());
    if (!original_) original_ = previous;
    bitmap_ = std::move(bitmap);  // the smaller one, no longer selected, goes
    size_ = grown;
  }
  return dc_.get();
}

void paintBuffered(HWND window, BackBuffer& buffer,
                   const std::function<void(HDC, const RECT&)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  if (client.right > 0 && client.bottom > 0) {
    if (HDC memory = buffer.bitmapDc(dc, client.right, client.bottom)) {
      // Each paint starts from the context's defaults (colours, modes), as a new one would.
      const int saved = SaveDC(memory);
      draw(memory, client);
      RestoreDC(memory, saved);
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, memory, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
    }
  }
  // Needed even when nothing was drawn: each BeginPaint must be matched by an EndPaint.
  EndPaint(window, &ps);
}

}  // namespace vlq::forms::win32
