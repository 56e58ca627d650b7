#pragma once
// Whether a user can reach a window: it and every window up to its form are shown and enabled,
// and, for a click, nothing of its form lies in front of the point.

#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

// The window and its ancestors up to and including top are visible and enabled.
bool shownAndEnabled(HWND window, HWND top);

// A click at point (client pixels of target) inside the form top lands on target: no sibling or
// page lies in front of it there. target may be a container whose windowless label is meant.
bool clickLandsOn(HWND top, HWND target, POINT point);

}  // namespace vlq::forms::win32
