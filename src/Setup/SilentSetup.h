#pragma once
// What takes the user's place in a silent run (/S): it goes through the wizard's pages as a user
// who accepts the contract and takes every page as the start-up and the options preset it, with
// the forward button, to the install run; it answers every question No (the uninstall question
// of a replaced file, as its own text advises for a file that other programs may need) and every
// other message OK, and writes each message into the record of the run. A page that the forward
// button does not leave ends the run with exitcode::OptionsRefused.

#include "forms/UnattendedHost.h"
#include "platform/Platform.h"

namespace vlq {

class SetupProgram;
struct SetupOptions;

class SilentSetupDriver final : public forms::UnattendedDriver {
 public:
  // The program it drives, told once the program exists (the program needs its host, which needs
  // this driver).
  void drives(SetupProgram& program) { program_ = &program; }

  void drive(forms::Form& form) override;
  int answer(const std::string& prompt, int style, const std::string& title) override;

 private:
  SetupProgram* program_ = nullptr;
};

// Runs the installer silently on the machine, with the options (silent among them): no form is
// presented, the transcript records what the forms show. Returns the exit code.
int runSilentSetup(Platform& platform, forms::Transcript& transcript, const SetupOptions& options);

}  // namespace vlq
