/*
 * Owns an invisible popup window and runs one timer on it. Ticks arrive as WM_TIMER messages, so
 * any message loop on the thread, even a message box's own, delivers them to the stored callback.
 */
#include "forms/win32/HiddenOwnerWindow.h"

namespace vlq::forms::win32 {

namespace {
constexpr UINT_PTR kTimerId = 1;
}

HiddenOwnerWindow::HiddenOwnerWindow(HostContext& context) : context_(context) {
  window_ = CreateWindowExA(WS_EX_TOOLWINDOW, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, context_.instance, static_cast<WindowHandler*>(this));
}

HiddenOwnerWindow::~HiddenOwnerWindow() {
  stopTimer();
  if (window_) DestroyWindow(window_);
}

void HiddenOwnerWindow::startTimer(UINT period, std::function<void()> tick) {
  tick_ = std::move(tick);
  if (window_) SetTimer(window_, kTimerId, period, nullptr);
}

void HiddenOwnerWindow::stopTimer() {
  if (window_) KillTimer(window_, kTimerId);
  tick_ = nullptr;
}

LRESULT HiddenOwnerWindow::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    // A WM_TIMER already queued outlives KillTimer, so the callback may be gone by now.
    if (tick_) tick_();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace vlq::forms::win32
