#include "Uninstall/SilentUninstall.h"

#include "Uninstall/UninstallProgram.h"
#include "forms/Types.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq {

void SilentUninstallDriver::drive(forms::Form&) {
  throw EndProgram{exitcode::ProgramFault};
}

int SilentUninstallDriver::answer(const std::string&, int style, const std::string&) {
  return (style & 0x0F) == forms::msgbox::YesNo ? forms::msgbox::AnswerYes
                                                : forms::msgbox::AnswerOk;
}

int runSilentUninstall(Platform& platform, forms::Transcript& transcript,
                       const std::string& rawCommandLine) {
  SilentUninstallDriver driver;
  forms::UnattendedHost host(driver, transcript);
  UninstallProgram program(platform, host, rawCommandLine);
  return program.run();
}

}  // namespace vlq
