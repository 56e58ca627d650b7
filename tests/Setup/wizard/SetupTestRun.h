#pragma once
// One run of setup in the test's process: a package on a fresh machine, the script host with a
// script and its transcript, and the program with its forms and state.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Setup/SetupProgram.h"
#include "Setup/SetupState.h"
#include "Setup/SilentSetup.h"
#include "Setup/wizard/F_Informazioni.h"
#include "Setup/wizard/F_Principale.h"
#include "Setup/wizard/F_S.h"
#include "Setup/wizard/WizardMachine.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"

namespace vlq::test {

// The package folder that setup runs from.
inline constexpr const char* kPackageDir = "C:\\Temp\\Pkg\\";

// The 16 fields of setup.in1, as they are written into the file (quotes included).
struct SettingsFields {
  std::string ShowDescription = "1";
  std::string ProgramName = "\"Demo\"";
  std::string ProgramVersion = "\"2.1\"";
  std::string DefaultFolderName = "\"Demo\"";
  std::string DefaultGroupName = "\"Gruppo Demo\"";
  std::string BackdropScheme = "0";
  std::string FileCount = "3";
  std::string RegistryEntryCount = "0";
  std::string ShortcutCount = "0";
  std::string InstallTypeCount = "2";
  std::string InstallTypeCaption1 = "\"Tipica\"";
  std::string InstallTypeCaption2 = "\"Minima\"";
  std::string InstallTypeCaption3 = "\"Completa\"";
  std::string ExtensionCount = "0";
  std::string ShowContract = "1";
  std::string OfferRestart = "0";

  // All on one line, separated by commas, ended by CR LF.
  std::string file() const;
};

// The files of a package; a file left empty (nullopt) is not written.
struct PackageFiles {
  std::optional<std::string> settings = SettingsFields{}.file();
  std::optional<std::string> description = std::string("Descrizione\r\ndel programma");
  std::optional<std::string> contract = std::string("Contratto\r\n");
  std::optional<std::string> picture;
  std::optional<std::string> extensions;
  // The uninstaller that the install run copies: without it, the run is incomplete.
  std::optional<std::string> uninstaller = std::string("MZ uninstaller");
};

// A small BMP picture.
std::string smallBitmap();

class SetupTestRun {
 public:
  // A fresh machine with the package written into kPackageDir, which setup runs from. A test may
  // change the machine further before it starts the program.
  explicit SetupTestRun(const PackageFiles& package = {});

  WizardMachine& machine() { return *machine_; }
  // Runs the program on this platform instead of the machine's own (a wrapper of it, say).
  void usePlatform(Platform& platform) { platform_ = &platform; }

  // Makes the host, with the script (UTF-8), and the program, with the command line's options.
  void start(const std::string& script = "", const SetupOptions& options = {});
  // start, then only the start-up: loads F_Principale, whose Load handler it is.
  void startUp(const std::string& script = "");
  // start, then the whole run; returns the exit code, or -1 with failure set when the script
  // host failed.
  int run(const std::string& script, const SetupOptions& options = {});
  // The whole run without a person, as setup runs with the command line (code-page text; /S in
  // it or not): on the unattended host, driven by the silent driver, or refused with
  // exitcode::OptionsRefused before the program starts.
  int runSilent(const std::string& commandLine);

  SetupProgram& program() { return *program_; }
  SetupState& state() { return program_->state(); }
  F_S& wizard() { return program_->wizard(); }
  F_Principale& backdrop() { return program_->backdrop(); }
  F_Informazioni& aboutBox() { return program_->aboutBox(); }
  forms::ScriptHost& host() { return *host_; }
  const std::vector<std::string>& transcript() const { return transcript_.lines(); }
  // The transcript's lines that begin with prefix.
  std::vector<std::string> transcriptLines(const std::string& prefix) const;

  std::optional<forms::ScriptFailure> failure;

 private:
  std::unique_ptr<WizardMachine> machine_;
  Platform* platform_ = nullptr;
  forms::Transcript transcript_;
  std::unique_ptr<SilentSetupDriver> driver_;
  std::unique_ptr<forms::ScriptHost> host_;
  std::unique_ptr<SetupProgram> program_;
};

// The index of the frame of F_S in front, -1 for none.
int frontPage(const F_S& wizard);

}  // namespace vlq::test
