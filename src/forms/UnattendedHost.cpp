#include "forms/UnattendedHost.h"

#include "forms/Form.h"
#include "forms/Types.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq::forms {

UnattendedHost::UnattendedHost(UnattendedDriver& driver, Transcript& transcript)
    : ScriptHost(Script{}, transcript), driver_(driver) {}

void UnattendedHost::runModal(Form& form) {
  showModal(form);
  driver_.drive(form);
  if (form.loaded() && form.visible() && form.modal()) throw EndProgram{exitcode::ProgramFault};
}

int UnattendedHost::messageBox(const std::string& prompt, int style, const std::string& title) {
  const int answer = driver_.answer(prompt, style, title);
  const char* button = answer == msgbox::AnswerYes  ? "Yes"
                       : answer == msgbox::AnswerNo ? "No"
                                                    : "OK";
  transcript().messageBox(title, prompt, style, button);
  return answer;
}

}  // namespace vlq::forms
