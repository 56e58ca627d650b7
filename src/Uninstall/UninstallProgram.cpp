#include "Uninstall/UninstallProgram.h"

#include "Uninstall/F_Uninstall.h"
#include "forms/Application.h"
#include "platform/Errors.h"

namespace vlq {

UninstallProgram::UninstallProgram(Platform& platform, forms::Host& host, std::string commandLine)
    : platform_(platform),
      commandLine_(std::move(commandLine)),
      app_(std::make_unique<forms::Application>(host, "Zapura")),
      form_(std::make_unique<F_Uninstall>(*this)) {}

UninstallProgram::~UninstallProgram() = default;

int UninstallProgram::run() {
  try {
    form_->load();
  } catch (const EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& fault) {
    // A programming error, which no error mode swallows: the program ends naming it, with what
    // was done kept.
    app_->msgBox("Zapura: " + std::string(fault.what()), forms::msgbox::Critical);
    return kProgramFault;
  }
  return 0;
}

int runUninstall(Platform& platform, forms::Host& host, const std::string& commandLine) {
  UninstallProgram program(platform, host, commandLine);
  return program.run();
}

}  // namespace vlq
