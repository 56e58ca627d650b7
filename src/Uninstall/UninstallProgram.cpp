#include "Uninstall/UninstallProgram.h"

#include "Uninstall/F_Uninstall.h"
#include "common/UninstallCommandLine.h"
#include "forms/Application.h"
#include "forms/ProgramRun.h"

namespace vlq {

UninstallProgram::UninstallProgram(Platform& platform, forms::Host& host,
                                   const std::string& rawCommandLine)
    : platform_(platform),
      commandLine_(uninstallCommandLine(rawCommandLine)),
      app_(std::make_unique<forms::Application>(host, "Zapura")),
      form_(std::make_unique<F_Uninstall>(*this)) {}

UninstallProgram::~UninstallProgram() = default;

int UninstallProgram::run() {
  return forms::runProgram(
      *app_, [&] { form_->load(); },
      [](const std::string& fault) {
        return forms::FaultMessage{"Zapura: " + fault, forms::msgbox::Critical};
      });
}

int runUninstall(Platform& platform, forms::Host& host, const std::string& rawCommandLine) {
  UninstallProgram program(platform, host, rawCommandLine);
  return program.run();
}

}  // namespace vlq
