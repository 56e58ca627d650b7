#pragma once
// Command buttons, option buttons and check boxes: BUTTON windows. A click (mouse, space bar,
// access key, BM_CLICK) arrives as BN_CLICKED and becomes the model's user action; the model
// decides the checked state, so option buttons and check boxes are not the automatic kinds.

#include "forms/Controls.h"
#include "forms/win32/ControlView.h"

namespace vlq::forms::win32 {

class CommandButtonView : public ControlView {
 public:
  CommandButtonView(HostContext& context, CommandButton& button, ContainerView& container);
  CommandButton& button() const { return button_; }
  void create() override;
  void sync() override;
  void command(int code) override;
  HBRUSH controlColor(HDC dc) override;
  // The graphical style: drawn by the host in the button's colour.
  void drawItem(const DRAWITEMSTRUCT& item) override;
  std::optional<TextFit> textFit() const override;

 private:
  CommandButton& button_;
};

class OptionButtonView : public ControlView {
 public:
  OptionButtonView(HostContext& context, OptionButton& option, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;
  std::optional<TextFit> textFit() const override;

 private:
  OptionButton& option_;
};

class CheckBoxView : public ControlView {
 public:
  CheckBoxView(HostContext& context, CheckBox& box, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;
  std::optional<TextFit> textFit() const override;

 private:
  CheckBox& box_;
};

}  // namespace vlq::forms::win32
