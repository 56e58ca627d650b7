#pragma once
// One install run: what the run makes for itself (the open uninstall log, the program-folder
// levels, the accepted file kinds, the file list once read, the Programs folder once found) and
// the program whose state, forms and machine it works with. The user's choices stay in the
// wizard's controls and are read there at the moment of use.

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
class F_S;
class F_Principale;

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
  F_S& wizard() const;
  F_Principale& backdrop() const;

  // ProgramFolder: the caption of L_Dir, read now.
  const std::string& programFolder() const;
  // Shows a caption in the progress panel.
  void showStep(const std::string& caption) const;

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

// The text of the install run's fatal message.
std::string fatalInstallMessage();

// The whole run, started by the wizard's last forward step; ends the program on every path.
[[noreturn]] void runInstall(SetupProgram& program);

}  // namespace vlq
