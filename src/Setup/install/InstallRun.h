#pragma once
// One install run: what the run makes for itself (the open uninstall log, the program-folder
// levels, the accepted file kinds, the file list's text once read and the records found in it by
// number, the Programs folder once found) and the program, of which it knows only what the run
// works with (InstallCollaborators). The user's choices stay in the wizard's controls and are read
// there, through WizardChoices, at the moment of use.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Package/FileList.h"
#include "Package/ShortcutList.h"
#include "Setup/InstallCollaborators.h"
#include "common/UninstallLog.h"
#include "platform/Platform.h"

namespace vlq {

struct SetupState;
class WizardChoices;

class InstallRun {
 public:
  explicit InstallRun(InstallCollaborators& setupProgram) : program(setupProgram) {}
  InstallRun(const InstallRun&) = delete;
  InstallRun& operator=(const InstallRun&) = delete;

  InstallCollaborators& program;
  UninstallLog log;
  std::vector<std::string> CreatedFolders;
  int16_t AcceptedKinds[3] = {0, 0, 0};
  // The Programs folder as the shell-folder table gives it; found by the shortcut stage, or by
  // the uninstall shortcut when that stage did not run.
  std::optional<std::string> ProgramsPath;

  // Whether Zapura.exe lies whole in the Windows folder: the uninstaller's file type and the
  // program's entry name it only then.
  bool UninstallerInPlace = true;

  // The bytes of the files copied in this run, for the size the program's entry gives.
  std::uint64_t CopiedBytes = 0;
  // The first program (a target ending in .exe) that a shortcut of the package starts, for the
  // icon of the program's entry; none when no shortcut made starts one.
  std::optional<std::string> FirstProgram;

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

  // The text of a list of the package (Setup.f, Setup.l, setup.r): empty when the package has no
  // such file; a list that is there and cannot be read is empty too, and named among what the run
  // could not make, since nothing it holds is made.
  std::string packageList(const std::string& name);
  // The records of Setup.f, from its start; none when the file cannot be read. The file is read
  // once, at the first use, and its text kept (a few dozen bytes a record); no record is kept:
  // each reading goes through the text again.
  FileListReader fileList();
  // The first record with the number, as a reading from the start of the file finds it; null when
  // none has it (or there is no number). Found by a reading of the list; a number asked again is
  // answered from the records found so far (one per number asked, a few shortcuts' and
  // extensions' targets).
  const FileEntry* fileEntry(const std::optional<double>& fileNumber);

  // The destination of a record, or the file-list error (its message, then the end of the
  // program) for a code the rule does not know or a sub-path that climbs out of its drive.
  Destination destinationOf(const FileEntry& entry);

  // A package file's error: a stop message titled with the program's title, then the end of the
  // program; what was done so far stays, the log keeps its records.
  [[noreturn]] void packageFileError(const std::string& message);

  // What the run could not make (a file, a folder, a shortcut, an association, a registry value):
  // named in its last message, which then tells the install is incomplete, and in the record of
  // the run with why, when told. The first kMissingNamed names are kept, and how many there are
  // in all.
  static constexpr std::size_t kMissingNamed = 10;
  void missing(const std::string& name, const std::string& why = {});
  const std::vector<std::string>& missingNames() const { return missingNames_; }
  std::size_t missingCount() const { return missingCount_; }
  // The copy of a target that failed: its shortcuts and associations are not made.
  void copyFailed(const std::string& targetPath);
  bool copyHasFailed(const std::string& targetPath) const;

  // The uninstall log of an earlier install in the program folder, which the machine knows: set
  // aside before the new log replaces it, its records carried into the new log at the end of the
  // run. No earlier log: nothing happens.
  void setAsideEarlierLog();
  // The end of the log: the earlier log's records that the new one lacks appended, the log
  // closed, the earlier log removed.
  void finishLog();

 private:
  std::optional<std::string> fileListText_;
  std::unordered_map<int32_t, std::optional<FileEntry>> firstOfNumber_;
  std::vector<std::string> missingNames_;
  std::size_t missingCount_ = 0;
  std::string lastMissing_;
  std::unordered_set<std::size_t> failedCopies_;  // hashes of the targets as compared
  bool carriesEarlierLog_ = false;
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
// The text of the message that ends a run that could not make everything: the names given, then
// how many more there are.
std::string incompleteInstallMessage(const std::vector<std::string>& names, std::size_t count);
// The name of the earlier log while a reinstall sets it aside, in the program folder.
inline constexpr const char* kEarlierLogName = "UnInstall.precedente.VLQUninstall";

}  // namespace vlq
