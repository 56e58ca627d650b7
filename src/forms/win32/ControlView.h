#pragma once
// The window of one control, kept in step with its model: the base of the views of every kind.
// A view makes its child window in the window of its container (form or frame), takes the
// window's notifications and turns them into the model's user actions, and brings the window in
// step again after every change of the model.

#include <memory>
#include <optional>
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

  // The size that the control's text takes, laid out in its font as the window lays it out, and
  // the size that the control gives it. None for a control without a text of its own or whose text
  // scrolls.
  struct TextFit {
    SIZE needs{};
    SIZE has{};
  };
  virtual std::optional<TextFit> textFit() const { return std::nullopt; }

 protected:
  // Creates the child window with the model's place, visibility, state and font.
  void createWindow(const char* className, const std::string& text, DWORD style, DWORD exStyle = 0,
                    WindowHandler* handler = nullptr, int extraHeight = 0);
  // Visibility, enabled state and tool tip.
  void syncCommon();
  // Sets the window text when it differs from the model's.
  void syncText(const std::string& text);
  std::string windowText() const;
  // The fit of the window's text in the area of its client rectangle less margin (each side) and
  // less lead on the left (an option button's circle), wrapped at words when format says so.
  std::optional<TextFit> windowTextFit(UINT format, int margin, int lead = 0) const;

  HostContext& context_;

 private:
  Control& control_;
  ContainerView& container_;
  HWND window_ = nullptr;
};

// The size of text in font, laid out by DrawText with format (DT_CALCRECT added) in width pixels.
SIZE measureText(HFONT font, const std::string& text, UINT format, int width);

// The view of a control of any kind.
std::unique_ptr<ControlView> makeView(HostContext& context, Control& control,
                                      ContainerView& container);

}  // namespace vlq::forms::win32
