#pragma once
// A picture file decoded by the platform's picture loader (OleLoadPicture over a memory stream:
// bitmaps, JPEG, GIF, icons, metafiles), drawn stretched to a rectangle.

#include <optional>
#include <string>

#include "forms/win32/WindowsApi.h"
#include "platform/win32/ComHandles.h"
// After windows.h:
#include <ocidl.h>

namespace vlq::forms::win32 {

class PictureImage {
 public:
  // The picture the bytes hold; nullopt when the loader does not read them.
  static std::optional<PictureImage> decode(const std::string& bytes);

  // Draws the whole picture stretched to the rectangle.
  void draw(HDC dc, const RECT& target) const;
  // The picture's size in HIMETRIC units (0.01 mm).
  SIZE size() const { return size_; }

 private:
  vlq::win32::ComPtr<IPicture> picture_;
  SIZE size_{};
};

}  // namespace vlq::forms::win32
