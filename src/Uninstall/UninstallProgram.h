#pragma once
// One run of the uninstaller `Zapura`: the Application (titled "Zapura"), its form and its command
// line, on a machine (Platform) and a host. The program is given the command line as Windows hands
// it over and reads it by its own rule (common/UninstallCommandLine.h), whichever entry point
// started it. run() loads F_Uninstall, whose Load handler is the whole run, in the programs' frame
// (ProgramRun.h).

#include <memory>
#include <string>

#include "forms/Host.h"
#include "platform/Platform.h"

namespace vlq {

namespace forms {
class Application;
}

class F_Uninstall;

class UninstallProgram {
 public:
  UninstallProgram(Platform& platform, forms::Host& host, const std::string& rawCommandLine);
  UninstallProgram(const UninstallProgram&) = delete;
  UninstallProgram& operator=(const UninstallProgram&) = delete;
  ~UninstallProgram();

  int run();

  Platform& platform() const { return platform_; }
  forms::Application& app() const { return *app_; }
  // The command line as the program reads it.
  const std::string& commandLine() const { return commandLine_; }
  F_Uninstall& form() const { return *form_; }

 private:
  Platform& platform_;
  std::string commandLine_;
  std::unique_ptr<forms::Application> app_;
  std::unique_ptr<F_Uninstall> form_;
};

// Runs the uninstaller with its command line as Windows hands it over; returns the exit code.
int runUninstall(Platform& platform, forms::Host& host, const std::string& rawCommandLine);

}  // namespace vlq
