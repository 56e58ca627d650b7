#pragma once
// WM_PAINT of a window drawn by the host: the whole client area drawn into a memory bitmap, then
// copied at once, so that nothing flickers when it is drawn again.

#include <functional>

#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

// Handles WM_PAINT of window: draw paints the client rectangle into the device context it gets.
void paintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw);

}  // namespace vlq::forms::win32
