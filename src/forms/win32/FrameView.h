#pragma once
// A frame: a container window of the host's own class with the look of a group box (an etched
// border with the caption in the frame's caption font), holding its controls' windows and
// painting its labels.

#include "forms/Controls.h"
#include "forms/win32/ContainerView.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

class FrameView : public ControlView, public ContainerView, public WindowHandler {
 public:
  FrameView(HostContext& context, Frame& frame, ContainerView& container);
  Frame& frame() const { return frame_; }

  void create() override;
  void sync() override;
  void forgetWindow() override;

  HWND containerHwnd() const override { return hwnd(); }
  FormView& formView() override { return container().formView(); }
  Color background() const override { return frame_.backColor; }

  HostContext& context() override { return context_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { forgetWindow(); }

 private:
  void paint(HDC dc, const RECT& client);

  Frame& frame_;
  std::string paintedCaption_;
};

}  // namespace vlq::forms::win32
