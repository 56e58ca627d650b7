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
#include "platform/ExitCodes.h"

namespace vlq {

SetupProgram::SetupProgram(Platform& platform, forms::Host& host, SetupOptions options)
    : platform_(platform),
      options_(std::move(options)),
      runLog_(std::make_unique<RunLog>()),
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

void SetupProgram::followOptions() {
  const PackageSettings& settings = state_->PackageSettings;
  RunLog& log = *runLog_;
  log.line("Pacchetto: " + state_->PackageDir);
  log.line("Programma: " + settings.ProgramName + " " + settings.ProgramVersion);
  if (const auto refusal =
          refusalOf(options_, settings, state_->ExtensionTable, platform_.fileSystem)) {
    log.line("Opzioni rifiutate: " + refusal->message);
    if (!options_.silent)
      app_->msgBox(refusal->message, forms::msgbox::Critical, "Setup di " + settings.ProgramName);
    throw EndProgram{exitcode::OptionsRefused};
  }
  wizard_->presetChoices(options_);
  wizard_->logPage();
}

int SetupProgram::run() {
  if (options_.logFile) {
    // A record that cannot be made is an option that cannot be followed: nothing is made.
    try {
      runLog_ = std::make_unique<RunLog>(platform_.fileSystem, *options_.logFile);
    } catch (const Error&) {
      if (!options_.silent)
        app_->msgBox(unmadeRunLogMessage(*options_.logFile), forms::msgbox::Critical);
      return exitcode::OptionsRefused;
    }
  }
  runLog_->line("Setup: installazione" + std::string(options_.silent ? " senza interfaccia" : ""));
  runLog_->line("Riga di comando: " + options_.commandLine);
  // A failure outside every error mode ends the program as a fatal error would, naming it; the
  // uninstall log keeps every line written so far.
  const int code = forms::runProgram(
      *app_,
      [&] {
        backdrop_->load();  // the start-up
        followOptions();
        backdrop_->show();  // maximised; its first Resize runs the wizard
      },
      [](const std::string& fault) {
        return forms::FaultMessage{fatalInstallMessage() + "\r\n\r\n(" + fault + ")"};
      });
  runLog_->line("Fine: codice di uscita " + std::to_string(code));
  return code;
}

int runSetup(Platform& platform, forms::Host& host, const SetupOptions& options) {
  SetupProgram program(platform, host, options);
  return program.run();
}

}  // namespace vlq
