#pragma once
// F_Informazioni, the about box of the installer itself: the maker's e-mail and web addresses as
// two clickable labels, handed to the shell's open verb.

#include <string>

#include "forms/Controls.h"
#include "forms/Form.h"

namespace vlq {

class WizardCollaborators;

class F_Informazioni : public forms::Form {
 public:
  explicit F_Informazioni(WizardCollaborators& program);

  forms::Label Label1{*this, "Label1"};
  forms::Label Label2{*this, "Label2"};  // the maker's e-mail address
  forms::Label Label3{*this, "Label3"};  // the maker's web address

  void Label2_Click();  // a new mail to the maker, subject VLQ-Setup1.00
  void Label3_Click();  // the maker's web page

  // The build's settings, and what the two labels open.
  static std::string makerEmail();
  static std::string makerWeb();
  static std::string mailTarget();

 private:
  void open(const std::string& target);

  WizardCollaborators& program_;
};

}  // namespace vlq
