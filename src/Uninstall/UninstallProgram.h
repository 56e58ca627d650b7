#pragma once
// One run of the uninstaller `Zapura`: the Application (titled "Zapura"), its form and its command
// line, on a machine (Platform) and a host. run() loads F_Uninstall, whose Load handler is the
// whole run, and turns the end of the program into the exit code.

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
  // The exit code of a run ended by a programming error.
  static constexpr int kProgramFault = 3;

  UninstallProgram(Platform& platform, forms::Host& host, std::string commandLine);
  UninstallProgram(const UninstallProgram&) = delete;
  UninstallProgram& operator=(const UninstallProgram&) = delete;
  ~UninstallProgram();

  int run();

  Platform& platform() const { return platform_; }
  forms::Application& app() const { return *app_; }
  const std::string& commandLine() const { return commandLine_; }
  F_Uninstall& form() const { return *form_; }

 private:
  Platform& platform_;
  std::string commandLine_;
  std::unique_ptr<forms::Application> app_;
  std::unique_ptr<F_Uninstall> form_;
};

// Runs the uninstaller with its command line; returns the exit code.
int runUninstall(Platform& platform, forms::Host& host, const std::string& commandLine);

}  // namespace vlq
