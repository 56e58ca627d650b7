#pragma once
// One run of the installer `setup`: the Application (titled "Setup"), the program-wide state and
// the forms, on a machine (Platform) and a host that presents the forms.
//
// run() loads F_Principale (its Load handler is the start-up) and shows it; the host raises its
// Resize from within the show, and the first Resize shows the wizard modally. The program ends by
// vlq::EndProgram (the quit answer, the end of the install run), which run() catches and turns
// into the exit code. A host's own faults (a ScriptFailure of the script host, say) pass through.
// The forms and the state stay as the run left them, for a test to look at.
//
// The wizard (wizard/) and the install run (install/) hang below this object and include nothing
// of each other: the wizard starts the run through RunInstall, handing it this object as the
// run's InstallCollaborators, and the run reads the user's choices through WizardChoices and
// writes its progress through ProgressPanel.

#include <memory>

#include "Setup/WizardCollaborators.h"
#include "Setup/options/SetupOptions.h"
#include "common/RunLog.h"
#include "forms/Host.h"
#include "platform/ExitCodes.h"
#include "platform/Platform.h"

namespace vlq {

namespace forms {
class Application;
}

struct SetupState;
class F_Principale;
class F_S;
class F_Informazioni;

class SetupProgram final : public WizardCollaborators {
 public:
  // The exit code of a run ended by a programming error.
  static constexpr int kProgramFault = exitcode::ProgramFault;

  SetupProgram(Platform& platform, forms::Host& host, SetupOptions options = {});
  SetupProgram(const SetupProgram&) = delete;
  SetupProgram& operator=(const SetupProgram&) = delete;
  ~SetupProgram();

  // Runs the installer once; returns the program's exit code.
  int run();

  Platform& platform() const override { return platform_; }
  forms::Application& app() const override { return *app_; }
  SetupState& state() const override { return *state_; }
  F_Principale& backdrop() const { return *backdrop_; }
  F_S& wizard() const override { return *wizard_; }
  F_Informazioni& aboutBox() const override { return *aboutBox_; }
  // The last overwrite dialog stays until the next is made.
  F_File& newOverwriteDialog() override;
  const F_File* overwriteDialog() const { return overwriteDialog_.get(); }

  // What the install run uses of the wizard and the backdrop.
  WizardChoices& choices() const override;
  ProgressPanel& progressPanel() const override;
  void hideWizard() const override;
  const SetupOptions& options() const override { return options_; }
  RunLog& runLog() const override { return *runLog_; }

 private:
  // Opens the record of the run, then refuses options that this package and machine cannot
  // follow (exitcode::OptionsRefused, nothing made) and presets the wizard's pages with the rest.
  void followOptions();

  Platform& platform_;
  SetupOptions options_;
  std::unique_ptr<RunLog> runLog_;
  std::unique_ptr<forms::Application> app_;
  std::unique_ptr<SetupState> state_;
  std::unique_ptr<F_Informazioni> aboutBox_;
  std::unique_ptr<F_S> wizard_;
  std::unique_ptr<F_Principale> backdrop_;
  std::unique_ptr<F_File> overwriteDialog_;
};

// Runs the installer on the machine and the host, with the command line's options; returns the
// exit code.
int runSetup(Platform& platform, forms::Host& host, const SetupOptions& options = {});

}  // namespace vlq
