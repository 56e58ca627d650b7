#pragma once
// The unattended host: runs the forms without a person and without a screen. The forms are
// models only, as under the script host (it is one, without a script): shown, resized, recorded
// in the transcript, but never painted. A driver takes a person's place: each modal form is
// handed to it to drive until the form is hidden or unloaded, and each message box to answer.

#include <string>

#include "forms/script/ScriptHost.h"

namespace vlq::forms {

class UnattendedDriver {
 public:
  // Drives the modal form until it is hidden or unloaded, or ends the program (EndProgram).
  virtual void drive(Form& form) = 0;
  // The answer to a message box (msgbox::AnswerOk, AnswerYes, AnswerNo), one of its buttons.
  virtual int answer(const std::string& prompt, int style, const std::string& title) = 0;

 protected:
  ~UnattendedDriver() = default;
};

class UnattendedHost : public ScriptHost {
 public:
  UnattendedHost(UnattendedDriver& driver, Transcript& transcript);

  // A form that its driver leaves waiting for a person ends the program with ProgramFault.
  void runModal(Form& form) override;
  int messageBox(const std::string& prompt, int style, const std::string& title) override;

 private:
  UnattendedDriver& driver_;
};

}  // namespace vlq::forms
