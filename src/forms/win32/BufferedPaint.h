#pragma once
// WM_PAINT of a window drawn by the host: the whole client area drawn into a memory bitmap, then
// copied at once, so that nothing flickers when it is drawn again. The bitmap and its device
// context are kept from one paint to the next (a paint costs no GDI objects of its own).

#include <functional>

#include "forms/win32/Handles.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

// The host's memory bitmap for buffered paints: grown to the largest client area drawn so far.
class BackBuffer {
 public:
  BackBuffer() = default;
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  ~BackBuffer();

  // A memory device context compatible with dc holding a bitmap of at least width x height
  // pixels; null when none can be made.
  HDC bitmapDc(HDC dc, int width, int height);

 private:
  UniqueHandle<HDC, DeleteDC, nullptr> dc_;
  GdiObject<HBITMAP> bitmap_;
  HGDIOBJ original_ = nullptr;  // the memory context's own bitmap, selected back before it goes
  SIZE size_{0, 0};
};

// Handles WM_PAINT of window: draw paints the client rectangle into the device context it gets.
void paintBuffered(HWND window, BackBuffer& buffer,
                   const std::function<void(HDC, const RECT&)>& draw);

}  // namespace vlq::forms::win32
