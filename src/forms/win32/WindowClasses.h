#pragma once
// The window classes of the host (forms, frames, image boxes, read-only texts, the hidden owner)
// and the one window procedure behind them, which hands each message to the C++ object that owns
// the window and keeps every exception on this side of the Win32 call.

#include "forms/win32/HostContext.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

inline constexpr const char* kFormClass = "VlqForm";
inline constexpr const char* kFrameClass = "VlqFrame";
inline constexpr const char* kImageClass = "VlqImage";
inline constexpr const char* kTextClass = "VlqText";
inline constexpr const char* kOwnerClass = "VlqOwner";

// The object behind a window of one of the host's classes. It is passed as the creation parameter
// of CreateWindowExA.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  virtual HostContext& context() = 0;
  virtual LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
  // The window is gone (WM_NCDESTROY); the object must forget its handle.
  virtual void windowDestroyed() = 0;
};

// Registers the classes once per process.
void registerWindowClasses(HINSTANCE instance);

}  // namespace vlq::forms::win32
