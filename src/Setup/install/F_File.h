#pragma once
// F_File, the overwrite dialog: shown before an existing file is replaced, with the data of the
// file there and of the packaged one. Its buttons store their index in OverwriteMode and unload it.
// The dialog is made anew for every showing, so each starts from its design state.

#include "forms/ControlArray.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace vlq {

struct SetupState;

class F_File : public forms::Form {
 public:
  // The dialog of the application; its buttons write the state's OverwriteMode.
  F_File(forms::Application& app, SetupState& state);
  ~F_File() override;

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};
  forms::ControlArray<forms::TextBox> T{*this, "T", {0, 1}};  // the existing file, the new one
  forms::Label Label3{*this, "Label3"};
  // Overwrite, overwrite all, do not overwrite: the values of OverwriteMode.
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1", {0, 1, 2}};

  void Command1_Click(int index);

 private:
  SetupState& state_;
};

}  // namespace vlq
