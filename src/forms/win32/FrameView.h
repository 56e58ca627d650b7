#pragma once
// A frame: a container window of the host's own class with the look of a group box (an etched
// border with the caption in the frame's caption font), holding its controls' windows and
// painting its labels. Its controls get their windows once the frame can be seen: its form shown,
// the frame visible and not covered whole by a frame in front of it. A wizard's pages that never
// come to the front cost no windows, and those behind the front one none while the form opens.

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
  // Makes the windows of the frame's controls if the frame can be seen and has none yet.
  void reveal();
  void forgetWindow() override;
  std::optional<TextFit> textFit() const override;

  HWND containerHwnd() const override { return hwnd(); }
  FormView& formView() override { return container().formView(); }
  Color background() const override { return frame_.backColor; }

  HostContext& context() override { return context_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { forgetWindow(); }

 private:
  void paint(HDC dc, const RECT& client);
  bool seen() const;

  Frame& frame_;
  std::string paintedCaption_;
  bool revealed_ = false;
};

}  // namespace vlq::forms::win32
