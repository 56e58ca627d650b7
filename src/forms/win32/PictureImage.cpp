#include "forms/win32/PictureImage.h"

#include <cstring>

// After windows.h:
#include <olectl.h>

namespace vlq::forms::win32 {

std::optional<PictureImage> PictureImage::decode(const std::string& bytes) {
  if (bytes.empty()) return std::nullopt;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!memory) return std::nullopt;
  if (void* target = GlobalLock(memory)) {
    std::memcpy(target, bytes.data(), bytes.size());
    GlobalUnlock(memory);
  }
  vlq::win32::ComPtr<IStream> stream;
  // The stream frees the memory when it is released.
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) {
    GlobalFree(memory);
    return std::nullopt;
  }
  PictureImage image;
  if (FAILED(OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE,
                            __uuidof(IPicture), reinterpret_cast<void**>(image.picture_.put()))) ||
      !image.picture_)
    return std::nullopt;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  image.picture_->get_Width(&width);
  image.picture_->get_Height(&height);
  image.size_ = SIZE{width, height};
  return image;
}

void PictureImage::draw(HDC dc, const RECT& target) const {
  if (!picture_) return;
  SetStretchBltMode(dc, HALFTONE);
  // Windows asks for the brush origin to be set again after choosing HALFTONE; otherwise the
  // dither brushes can be misaligned.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  // The source rectangle runs bottom up in HIMETRIC units.
  picture_->Render(dc, target.left, target.top, target.right - target.left,
                   target.bottom - target.top, 0, size_.cy, size_.cx, -size_.cy, nullptr);
}

}  // namespace vlq::forms::win32
