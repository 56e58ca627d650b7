#pragma once
// The script host: presents the forms to a script instead of a user. A modal form performs the
// script's actions until it is hidden or unloaded; a message box takes the script's next action,
// which must answer it. Everything shown is written to the transcript, the captions of the visible
// labels of visible forms included. Nothing is painted, so nothing is held back; but where the
// program asks for what was held back to be painted (paintPending), the transcript records the
// paint a host holding back every change until then would make: each caption recorded since the
// last request, of a label still seen, as it was recorded last (paint F_Principale L_R "...").

#include <map>
#include <string>
#include <utility>

#include "forms/Host.h"
#include "forms/Transcript.h"
#include "forms/script/Script.h"

namespace vlq::forms {

class Control;
class Label;

class ScriptHost : public Host {
 public:
  // The screen a maximised form fills, in pixels.
  ScriptHost(Script script, Transcript& transcript, int screenWidth = 1024, int screenHeight = 768);

  void formLoaded(Form& form) override;
  void formUnloaded(Form& form) override;
  void formShown(Form& form) override;
  void formHidden(Form& form) override;
  void runModal(Form& form) override;
  void formChanged(Form& form) override;
  void controlChanged(Control& control) override;
  void paintPending() override;
  int messageBox(const std::string& prompt, int style, const std::string& title) override;

  // What remains of the script (a finished run may leave none).
  const Script& script() const { return script_; }

 protected:
  // Records a modal form as shown, with its first page, and lays it out.
  void showModal(Form& form);
  Transcript& transcript() { return transcript_; }

 private:
  void firstShow(Form& form);
  // A hidden form's labels are not painted.
  void forgetUnpainted(const Form& form);
  void perform(const ScriptAction& action, Form& form);
  Control& find(Form& form, const ScriptAction& action);

  Script script_;
  Transcript& transcript_;
  int screenWidth_;
  int screenHeight_;
  std::map<const Form*, std::string> frontPage_;  // the front frame last recorded per form
  // The captions recorded since the last paintPending, by form and label, of labels still seen.
  std::map<std::pair<std::string, std::string>, std::string> unpainted_;
};

}  // namespace vlq::forms
