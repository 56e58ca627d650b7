/*
 * Tells whether a user could reach a window: shownAndEnabled climbs from it to top, and
 * clickLandsOn descends from top to whatever lies under the point.
 */
#include "forms/win32/WindowReach.h"

namespace vlq::forms::win32 {

bool shownAndEnabled(HWND window, HWND top) {
  for (HWND w = window; w; w = GetParent(w)) {
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0) return false;
    if (w == top) return true;
  }
  return false;
}

bool clickLandsOn(HWND top, HWND target, POINT point) {
  POINT screen = point;
  ClientToScreen(target, &screen);
  HWND at = top;
  while (at != target) {
    POINT local = screen;
    ScreenToClient(at, &local);
    HWND child = ChildWindowFromPointEx(at, local, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    // The point hits no child here, or misses the target's branch altogether.
    if (!child || child == at) return false;
    at = child;
  }
  return true;
}

}  // namespace vlq::forms::win32
