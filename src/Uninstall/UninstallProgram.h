#pragma once
// One run of the uninstaller `Zapura`: the Application (titled "Zapura"), its form and its command
// line, on a machine (Platform) and a host. The program is given the command line as Windows hands
// it over and reads it by its own rule (common/UninstallCommandLine.h), whichever entry point
// started it. run() loads F_Uninstall, whose Load handler is the whole run, in the programs' frame
// (ProgramRun.h).
//
// With /S the entry point runs it on the unattended host (SilentUninstall.h), which presents
// nothing and answers its message boxes unseen. With /LOG=FILE it writes the run log there, on the
// machine; a run log that cannot be made ends the run before anything is done, with
// exitcode::OptionsRefused. The run log's last line is the exit code.

#include <memory>
#include <string>

#include "common/RunLog.h"
#include "common/UninstallCommandLine.h"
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
  // The command line as the program reads it: its options, and the log's path or folder.
  const UninstallCommand& command() const { return command_; }
  const std::string& commandLine() const { return command_.logPath; }
  RunLog& runLog() { return runLog_; }
  F_Uninstall& form() const { return *form_; }

 private:
  // The run log the options name, with its first lines.
  void openRunLog();

  Platform& platform_;
  UninstallCommand command_;
  RunLog runLog_;
  std::unique_ptr<forms::Application> app_;
  std::unique_ptr<F_Uninstall> form_;
};

// Runs the uninstaller with its command line as Windows hands it over; returns the exit code.
int runUninstall(Platform& platform, forms::Host& host, const std::string& rawCommandLine);

}  // namespace vlq
