#pragma once
// RAII owners of the GDI handles that the Win32 host uses (the COM ones are the backend's,
// platform/win32/ComHandles.h).

#include "forms/win32/WindowsApi.h"
#include "platform/UniqueHandle.h"

namespace vlq::forms::win32 {

// A GDI object (font, brush, bitmap) deleted with DeleteObject.
template <class H>
using GdiObject = UniqueHandle<H, DeleteObject, nullptr>;

// The device context of a window (or of the screen, for a null window), released again.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A memory device context compatible with another one, deleted with DeleteDC.
class MemoryDc : public UniqueHandle<HDC, DeleteDC, nullptr> {
 public:
  explicit MemoryDc(HDC compatibleWith) : UniqueHandle(CreateCompatibleDC(compatibleWith)) {}
};

// Selects an object into a device context and selects the previous one back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;
  ~Selected() {
    if (previous_) SelectObject(dc_, previous_);
  }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace vlq::forms::win32
