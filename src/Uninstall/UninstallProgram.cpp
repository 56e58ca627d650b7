#include "Uninstall/UninstallProgram.h"

#include "Uninstall/F_Uninstall.h"
#include "common/ErrorModes.h"
#include "forms/Application.h"
#include "forms/ProgramRun.h"
#include "platform/Ansi.h"

namespace vlq {

UninstallProgram::UninstallProgram(Platform& platform, forms::Host& host,
                                   const std::string& rawCommandLine)
    : platform_(platform),
      command_(readUninstallCommandLine(rawCommandLine)),
      app_(std::make_unique<forms::Application>(host, "Zapura")),
      form_(std::make_unique<F_Uninstall>(*this)) {}

UninstallProgram::~UninstallProgram() = default;

void UninstallProgram::openRunLog() {
  if (!command_.runLogFile) return;
  const std::string& file = *command_.runLogFile;
  if (!skipStep([&] { runLog_ = RunLog(platform_.fileSystem, file); })) {
    app_->msgBox(unmadeRunLogMessage(file), forms::msgbox::Critical);
    app_->end(exitcode::OptionsRefused);
  }
  runLog_.line("Zapura: disinstallazione");
  runLog_.line("Opzioni: " + command_.optionsText);
  runLog_.line("Log indicato: " + command_.logPath);
}

int UninstallProgram::run() {
  const int exitCode = forms::runProgram(
      *app_,
      [&] {
        openRunLog();
        form_->load();
      },
      [](const std::string& fault) {
        return forms::FaultMessage{"Zapura: " + fault, forms::msgbox::Critical};
      });
  runLog_.line("Codice di uscita: " + std::to_string(exitCode));
  return exitCode;
}

int runUninstall(Platform& platform, forms::Host& host, const std::string& rawCommandLine) {
  UninstallProgram program(platform, host, rawCommandLine);
  return program.run();
}

}  // namespace vlq
