#pragma once
// A host presents the forms: it makes and keeps windows in step with the models (the Win32 host),
// or performs scripted user actions on them (the script host). Forms call it; no handler knows
// which host runs it.

#include <optional>
#include <string>

namespace vlq::forms {

class Control;
class Form;

class Host {
 public:
  virtual ~Host() = default;

  virtual void formLoaded(Form& form) = 0;
  virtual void formUnloaded(Form& form) = 0;
  // The form became visible without being modal, or was hidden.
  virtual void formShown(Form& form) = 0;
  virtual void formHidden(Form& form) = 0;
  // Shows the form modally; returns when it has been hidden or unloaded.
  virtual void runModal(Form& form) = 0;
  // A property of the form (caption, drawing) or of one of its controls changed.
  virtual void formChanged(Form& form) = 0;
  virtual void controlChanged(Control& control) = 0;
  // Brings every change of the forms to the screen now. A host may hold back the painting of a
  // change made while no message loop runs (the install run sets a caption for every file) until a
  // later change; the program calls this before a step that may take long, so that the screen
  // shows that step meanwhile. A host that paints every change at once does nothing.
  virtual void paintPending() {}
  // A modal message box; returns the answer (msgbox::AnswerOk, AnswerYes, AnswerNo).
  virtual int messageBox(const std::string& prompt, int style, const std::string& title) = 0;
};

}  // namespace vlq::forms
