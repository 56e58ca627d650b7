#pragma once
// A text box: an EDIT window. What the user types reaches the model (TextBox::setText, which
// raises Change); a text the model sets is put into the window without coming back as a change.

#include "forms/Controls.h"
#include "forms/win32/ControlView.h"

namespace vlq::forms::win32 {

class TextBoxView : public ControlView {
 public:
  TextBoxView(HostContext& context, TextBox& box, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;
  std::optional<TextFit> textFit() const override;

 private:
  void putText();

  TextBox& box_;
  bool putting_ = false;  // the window's text is being set from the model
};

}  // namespace vlq::forms::win32
