#include "Setup/SilentSetup.h"

#include <algorithm>

#include "Setup/SetupProgram.h"
#include "Setup/SetupState.h"
#include "Setup/wizard/F_S.h"
#include "forms/Types.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq {

namespace {

// A message's text on one line.
std::string oneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

void SilentSetupDriver::drive(forms::Form& form) {
  F_S& wizard = program_->wizard();
  // The wizard is the one modal form of a silent run: the overwrite dialog is not shown when a
  // rule decides for it, and the about box only by its button.
  if (&form != &wizard) throw EndProgram{exitcode::ProgramFault};
  const int16_t& page = program_->state().CurrentPage;
  while (wizard.loaded() && wizard.visible() && wizard.modal()) {
    const int16_t before = page;
    if (page == 1) wizard.O_Accetto(0).setValue(true);
    wizard.Cm_Avanti.click();  // the last page's runs the install, which ends the program
    if (page == before) {
      program_->runLog().line("Pagina non superata: " + wizard.Fr(page).caption());
      throw EndProgram{exitcode::OptionsRefused};
    }
  }
}

int SilentSetupDriver::answer(const std::string& prompt, int style, const std::string& title) {
  const bool question = (style & 0x0F) == forms::msgbox::YesNo;
  program_->runLog().line("Messaggio \"" + oneLine(title) + "\": " + oneLine(prompt) +
                          (question ? " - risposta: No" : ""));
  return question ? forms::msgbox::AnswerNo : forms::msgbox::AnswerOk;
}

int runSilentSetup(Platform& platform, forms::Transcript& transcript, const SetupOptions& options) {
  SilentSetupDriver driver;
  forms::UnattendedHost host(driver, transcript);
  SetupProgram program(platform, host, options);
  driver.drives(program);
  return program.run();
}

}  // namespace vlq
