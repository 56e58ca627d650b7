#pragma once
// What the install run works with besides what it makes for itself: the machine, the application
// (its message boxes, its host, its end), the program-wide state, the user's choices, the progress
// panel, the wizard it hides as it starts, the overwrite dialog it shows, the command line's
// options and the record of the run. The program
// (SetupProgram) implements it and keeps the forms; the run reaches the program through nothing
// else, so that the install library links without the program that drives it.

namespace vlq {

namespace forms {
class Application;
}

struct Platform;
struct SetupOptions;
struct SetupState;
class RunLog;
class WizardChoices;
class ProgressPanel;
class F_File;

class InstallCollaborators {
 public:
  virtual Platform& platform() const = 0;
  virtual forms::Application& app() const = 0;
  virtual SetupState& state() const = 0;
  virtual WizardChoices& choices() const = 0;
  virtual ProgressPanel& progressPanel() const = 0;
  virtual void hideWizard() const = 0;
  // The overwrite dialog starts from its design state at every showing: each is a new form, and
  // the one before it is unloaded first.
  virtual F_File& newOverwriteDialog() = 0;
  // The command line's options, and the record of the run for people (off without /LOG).
  virtual const SetupOptions& options() const = 0;
  virtual RunLog& runLog() const = 0;

 protected:
  ~InstallCollaborators() = default;
};

// The install run, started by the wizard's last forward step (F_S::RunInstall); it ends the
// program on every path. The install run (install/RunInstall.cpp) defines it.
[[noreturn]] void RunInstall(InstallCollaborators& program);

}  // namespace vlq
