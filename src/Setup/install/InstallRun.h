#pragma once
// One install run: what the run makes for itself (the open uninstall log, the program-folder
// levels, the accepted file kinds, the file list once read, the Programs folder once found) and
// the program whose state and machine it works with. The user's choices stay in the wizard's
// controls and are read there, through WizardChoices, at the moment of use.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Setup/install/FileList.h"
#include "common/UninstallLog.h"
#include "platform/Platform.h"

namespace vlq {

class SetupProgram;
struct SetupState;
class WizardChoices;

class InstallRun {
 public:
  explicit InstallRun(SetupProgram& setupProgram) : program(setupProgram) {}
  InstallRun(const InstallRun&) = delete;
  InstallRun& operator=(const InstallRun&) = delete;

  SetupProgram& program;
  UninstallLog log;
  std::vector<std::string> CreatedFolders;
  int16_t AcceptedKinds[3] = {0, 0, 0};
  // The Programs folder as the shell-folder table gives it; found by the shortcut stage, or by
  // the uninstall shortcut when that stage did not run.
  std::optional<std::string> ProgramsPath;

  Platform& platform() const;
  SetupState& state() const;
  WizardChoices& choices() const;

  // ProgramFolder, read now.
  const std::string& programFolder() const;
  // Shows a caption in the progress panel.
  void showStep(const std::string& caption) const;
  // Brings the captions shown so far to the screen now (the host may hold back their painting
  // while the run goes fast): when a stage begins, and before a long copy (a copy's
  // beforeLongCopy), which may take longer than the host holds a caption back.
  void paintSteps() const;

  // The records of Setup.f, read once at the first use; empty when the file cannot be read.
  const std::vector<FileEntry>& fileList();
  // The first record with the number, as a reading from the start of the file finds it; null when
  // none has it (or there is no number).
  const FileEntry* fileEntry(const std::optional<double>& fileNumber);

  // The destination of a record, or the file-list error (its message, then the end of the
  // program) for a code the rule does not know.
  Destination destinationOf(const FileEntry& entry) const;

  // A package file's error: a stop message titled with the program's title, then the end of the
  // program; what was done so far stays, the log keeps its records.
  [[noreturn]] void packageFileError(const std::string& message) const;

 private:
  std::optional<std::vector<FileEntry>> fileList_;
  std::unordered_map<int32_t, const FileEntry*> firstOfNumber_;
};

// The stages, in the order the run calls them.
void copyFiles(InstallRun& run);            // Setup.f, with the overwrite dialog
void createShortcuts(InstallRun& run);      // Setup.l, the start-menu group
void associateExtensions(InstallRun& run);  // the extensions chosen on the wizard
void installUninstaller(InstallRun& run);   // Zapura.exe and the log's file type
void addRegistryValues(InstallRun& run);    // setup.r
void registerUninstall(InstallRun& run);    // the uninstall shortcut and entry, last records

// The folder of the start-menu group: the Programs folder, then the group when it has a name.
std::string groupFolderPath(const std::string& programsPath, const std::string& groupName);
// The path under which a shortcut made in a folder is logged: the folder, then its name with
// ".lnk".
std::string shortcutPath(const std::string& folder, const std::string& name);

// The text of the install run's fatal message.
std::string fatalInstallMessage();

}  // namespace vlq
