#pragma once
// What the windows of the Win32 host share: the module, the screen's metrics, fonts and brushes,
// the back buffer of buffered paints, the labels' paints, the pending exception, the views by
// model control and by window, the window messages being handled, and the transcript.

#include <unordered_map>
#include <vector>

#include "forms/win32/BufferedPaint.h"
#include "forms/win32/GdiCache.h"
#include "forms/win32/LabelPaints.h"
#include "forms/win32/Metrics.h"
#include "forms/win32/PendingException.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms {
class Control;
class Transcript;
}  // namespace vlq::forms

namespace vlq::forms::win32 {

class ControlView;
class WindowHandler;

struct HostContext {
  HostContext() : instance(GetModuleHandleA(nullptr)), gdi(metrics) {}
  HostContext(const HostContext&) = delete;
  HostContext& operator=(const HostContext&) = delete;

  HINSTANCE instance;
  Metrics metrics;
  GdiCache gdi;
  BackBuffer backBuffer;
  LabelPaints labelPaints;
  PendingException pending;
  // The views of the forms that have windows: by model control, and by child window.
  std::unordered_map<const Control*, ControlView*> views;
  std::unordered_map<HWND, ControlView*> windows;
  // The objects whose window messages are being handled, innermost last: a view is freed only
  // when none of its windows' messages is on the way (a click may unload the form it came from).
  std::vector<const WindowHandler*> handling;
  Transcript* transcript = nullptr;
  // Records the labels' captions as they are painted; set only when a script drives the host.
  Transcript* paintRecord = nullptr;
  // Set while the host closes its windows: the window procedures then no longer reach the models.
  bool closing = false;
  int nextControlId = 1000;  // above IDOK and IDCANCEL, which mean Enter and Escape

  ControlView* viewOf(HWND window) const {
    const auto it = windows.find(window);
    return it == windows.end() ? nullptr : it->second;
  }
  ControlView* viewOf(const Control& control) const {
    const auto it = views.find(&control);
    return it == views.end() ? nullptr : it->second;
  }
};

}  // namespace vlq::forms::win32
