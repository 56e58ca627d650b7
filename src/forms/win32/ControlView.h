#pragma once
// The window of one control, kept in step with its model: the base of the views of every kind.
// A view makes its child window in the window of its container (form or frame), takes the
// window's notifications and turns them into the model's user actions, and brings the window in
// step again after every change of the model.

#include <memory>
#include <string>

#include "forms/Control.h"
#include "forms/win32/HostContext.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

class ContainerView;
class WindowHandler;

class ControlView {
 public:
  ControlView(HostContext& context, Control& control, ContainerView& container);
  ControlView(const ControlView&) = delete;
  ControlView& operator=(const ControlView&) = delete;
  virtual ~ControlView();

  Control& control() const { return control_; }
  ContainerView& container() const { return container_; }
  // The child window; null for a windowless control (a label).
  HWND hwnd() const { return window_; }

  // Makes the window as the model is now.
  virtual void create() = 0;
  // Brings the window in step with the model after a change.
  virtual void sync();
  // A notification of the window (the code of WM_COMMAND).
  virtual void command(int /*code*/) {}
  // WM_CTLCOLOR*: sets the colours into the device context and gives the background brush.
  virtual HBRUSH controlColor(HDC dc);
  // WM_DRAWITEM of an owner-drawn window.
  virtual void drawItem(const DRAWITEMSTRUCT& /*item*/) {}
  // The window went with its form's window.
  virtual void forgetWindow();

  // The control's place in its container's client area, in pixels.
  RECT pixelRect() const;

 protected:
  // Creates the child window with the model's place, visibility, state and font.
  void createWindow(const char* className, const std::string& text, DWORD style, DWORD exStyle = 0,
                    WindowHandler* handler = nullptr, int extraHeight = 0);
  // Visibility, enabled state and tool tip.
  void syncCommon();
  // Sets the window text when it differs from the model's.
  void syncText(const std::string& text);
  std::string windowText() const;

  HostContext& context_;

 private:
  Control& control_;
  ContainerView& container_;
  HWND window_ = nullptr;
};

// The view of a control of any kind.
std::unique_ptr<ControlView> makeView(HostContext& context, Control& control,
                                      ContainerView& container);

}  // namespace vlq::forms::win32
