#pragma once
// A hidden top-level window of the host: the owner of forms that stay out of the task bar when no
// other form is there to own them, and the target of the timer that answers scripted message
// boxes from within their own message loop.

#include <functional>

#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

class HiddenOwnerWindow : public WindowHandler {
 public:
  explicit HiddenOwnerWindow(HostContext& context);
  HiddenOwnerWindow(const HiddenOwnerWindow&) = delete;
  HiddenOwnerWindow& operator=(const HiddenOwnerWindow&) = delete;
  ~HiddenOwnerWindow() override;

  HWND hwnd() const { return window_; }
  // Calls tick every period milliseconds until stopTimer.
  void startTimer(UINT period, std::function<void()> tick);
  void stopTimer();

  HostContext& context() override { return context_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { window_ = nullptr; }

 private:
  HostContext& context_;
  HWND window_ = nullptr;
  std::function<void()> tick_;
};

}  // namespace vlq::forms::win32
