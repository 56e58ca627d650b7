#include "Setup/SetupProgram.h"

#include "Setup/SetupState.h"
#include "Setup/install/F_File.h"
#include "Setup/install/InstallRun.h"
#include "Setup/wizard/F_Informazioni.h"
#include "Setup/wizard/F_Principale.h"
#include "Setup/wizard/F_S.h"
#include "forms/Application.h"
#include "forms/ProgramRun.h"
#include "platform/Errors.h"

namespace vlq {

SetupProgram::SetupProgram(Platform& platform, forms::Host& host)
    : platform_(platform),
      app_(std::make_unique<forms::Application>(host, "Setup")),
      state_(std::make_unique<SetupState>()) {
  // The forms reach one another through this object once all of them exist.
  aboutBox_ = std::make_unique<F_Informazioni>(*this);
  wizard_ = std::make_unique<F_S>(*this);
  backdrop_ = std::make_unique<F_Principale>(*this);
}

SetupProgram::~SetupProgram() = default;

F_File& SetupProgram::newOverwriteDialog() {
  overwriteDialog_.reset();  // unloads the last one first
  overwriteDialog_ = std::make_unique<F_File>(*app_, *state_);
  return *overwriteDialog_;
}

WizardChoices& SetupProgram::choices() const {
  return *wizard_;
}
ProgressPanel& SetupProgram::progressPanel() const {
  return *backdrop_;
}
void SetupProgram::hideWizard() const {
  wizard_->hide();
}

int SetupProgram::run() {
  // A failure outside every error mode ends the program as a fatal error would, naming it; the
  // uninstall log keeps every line written so far.
  return forms::runProgram(
      *app_,
      [&] {
        backdrop_->load();  // the start-up
        backdrop_->show();  // maximised; its first Resize runs the wizard
      },
      [](const std::string& fault) {
        return forms::FaultMessage{fatalInstallMessage() + "\r\n\r\n(" + fault + ")"};
      });
}

int runSetup(Platform& platform, forms::Host& host) {
  SetupProgram program(platform, host);
  return program.run();
}

}  // namespace vlq
