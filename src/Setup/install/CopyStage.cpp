// The copying stage: every record of Setup.f of an accepted kind is copied from its data file in
// the package to its destination, the missing folders made on the way; before an existing file is
// replaced, the overwrite dialog and the uninstall question decide.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <unordered_set>
#include <vector>

#include "Package/NumberText.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/install/F_File.h"
#include "Setup/install/InstallRun.h"
#include "Setup/install/NameSets.h"
#include "Setup/options/SetupOptions.h"
#include "common/ErrorModes.h"
#include "common/RunLog.h"
#include "forms/Application.h"
#include "platform/Ansi.h"
#include "platform/FolderPath.h"
#include "platform/ScopeExit.h"

namespace vlq {

namespace {

// One text box of the dialog: the date and length of a file, then its attribute lines.
std::string fileData(Platform& platform, const std::string& path) {
  FileSystem& files = platform.fileSystem;
  std::string text =
      "Ultima Modifica: " + platform.system.generalDate(files.lastWriteTime(path)) +
      "\r\nGrandezza File: " + platform.system.groupedDigits(files.fileLength(path)) + " Byte";
  // Only the four bits the chain knows: a platform's further bits (normal, compressed, ...) would
  // be read as archive and system.
  int a = static_cast<int16_t>(files.attributes(path)) &
          (fileattr::ReadOnly | fileattr::Hidden | fileattr::System | fileattr::Archive);
  if (a > 31) {
    text += "\r\nFile Archivio";
    a -= 32;
  }
  if (a > 3) {
    text += "\r\nFile di Sistema";
    a -= 4;
  }
  if (a > 1) {
    text += "\r\nFile Nascosto";
    a -= 2;
  }
  if (a > 0) text += "\r\nFile di Sola Lettura";
  return text;
}

// A target named as Windows compares names (letters without regard to case), when no other text
// could name the same file: every name in it is written as Windows keeps it (no dot or blank at
// its end, so no "." or ".." either), without the short form's tilde, and the file name is one
// name. None otherwise. The folder is given as compared already (lower case).
std::optional<std::string> comparedTarget(const std::string& comparedFolder,
                                          const std::string& fileName) {
  if (fileName.find('\\') != std::string::npos) return std::nullopt;
  std::string target = comparedFolder + lowerAnsi(fileName);
  if (std::any_of(target.begin(), target.end(), [](char c) { return c == '/' || c == '~'; }))
    return std::nullopt;
  for (std::size_t end = target.find('\\', 3);; end = target.find('\\', end + 1)) {
    const std::size_t at = end == std::string::npos ? target.size() : end;
    if (at == 0 || target[at - 1] == '.' || target[at - 1] == ' ' || target[at - 1] == '\\')
      return std::nullopt;
    if (end == std::string::npos) return target;
  }
}

// The records read ahead of their copies: twice as many as a read-ahead reads before its copies
// (ReadAhead::kAhead), so that it finds the names it reads given.
constexpr std::size_t kRecordsAhead = 64;

enum class Overwrite { Copy, Skip };

// The dialog's button that a rule of the command line clicks for an existing target: overwrite
// all, do not overwrite, or overwrite only a target older than the packaged file.
int16_t ruledButton(FileSystem& files, OverwriteRule rule, const std::string& source,
                    const std::string& target) {
  if (rule == OverwriteRule::All) return 1;
  if (rule == OverwriteRule::Older && files.lastWriteTime(target) < files.lastWriteTime(source))
    return 0;
  return 2;
}

// Steps 2 to 4 for an existing target: the dialog (unless overwrite-all holds, or a rule of the
// command line answers it), then the question.
// Any failure on the way leaves the copy to be tried at once.
Overwrite askOverwrite(InstallRun& run, const std::string& source, const std::string& target,
                       bool& logForUninstall) {
  SetupState& s = run.state();
  Overwrite decision = Overwrite::Copy;
  skipStep([&] {
    if (s.OverwriteMode != 1) {
      const OverwriteRule rule = run.program.options().overwriteRule();
      if (rule == OverwriteRule::Ask) {
        const std::string existing = fileData(run.platform(), target);
        const std::string packaged = fileData(run.platform(), source);
        F_File& dialog = run.program.newOverwriteDialog();
        dialog.setCaption(target);
        dialog.T(0).setText(existing);
        dialog.T(1).setText(packaged);
        dialog.showModal();
      } else {
        s.OverwriteMode = ruledButton(run.platform().fileSystem, rule, source, target);
      }
    }
    if (s.OverwriteMode == 2) {
      decision = Overwrite::Skip;
      return;
    }
    const int answer = run.program.app().msgBox(
        "Volete che il file venga disinstallato quando verrà disinstallato "_ansi +
            s.PackageSettings.ProgramName +
            "? Se si tratta di un file che potrebbe essere necessario per altri programmi o del "
            "quale non si conosca l'utilizzo si consiglia di rispondere no.",
        forms::msgbox::Question | forms::msgbox::YesNo, target);
    logForUninstall = answer == forms::msgbox::AnswerYes;
  });
  return decision;
}

}  // namespace

// Copies the packaged data file to the target; an existing target is replaced only as the
// dialog and the question decide. The copy is named by the log when logForUninstall holds: a new
// file by a record written before the copy starts (a copy cut short leaves a file the record
// names), a replaced one only once the copy has replaced it (a failed replacement keeps the old
// file, which is not the install's). A copy the log does not name is written whole beside its
// target and then put in place, so that a kill never leaves it torn where nothing could find it.
// The copy is left writable. The probe is the only look at the target: a target it found absent
// is made under its name at once. A target known to be absent is not probed at all. A copy that
// fails is named among what the run could not make.
void CopyPackagedFile(InstallRun& run, const std::string& source, const std::string& target,
                      bool& logForUninstall, bool knownAbsent) {
  FileSystem& files = run.platform().fileSystem;
  // Unknown when the probe fails: the copy is tried at once, recorded as a replacement.
  std::optional<bool> exists;
  if (knownAbsent)
    exists = false;
  else
    skipStep([&] { exists = files.probeRead(target); });
  RunLog& record = run.program.runLog();
  if (exists == true && askOverwrite(run, source, target, logForUninstall) == Overwrite::Skip) {
    record.line("Lasciato com'era: " + target);
    return;
  }
  const bool recordFirst = logForUninstall && exists == false;
  std::string failure;
  std::uint64_t length = 0;
  const bool copied = skipStep(
      [&] {
        if (recordFirst) run.log.appendFile(target);
        length = files.copyFile(source, target,
                                {.targetExists = exists,
                                 .writable = true,
                                 .beforeLongCopy = [&] { run.paintSteps(); },
                                 .placeWhole = !logForUninstall});
        if (logForUninstall && !recordFirst) run.log.appendFile(target);
      },
      [&](const Error& error) { failure = failureText(error); });
  if (!copied) {
    run.missing(target, failure);
    run.copyFailed(target);
    return;
  }
  run.CopiedBytes += length;
  record.line((exists == true ? "Sostituito: " : "Copiato: ") + target);
}

void copyFiles(InstallRun& run) {
  const SetupState& s = run.state();
  // Every level of a record's folder is made (and logged) when it is new. Nothing in this stage
  // but that step makes or removes a folder, so a level tried once gives the same result for every
  // later record: it is tried once (names compared as Windows compares them), and a folder whose
  // levels were all tried is not gone through again.
  // The sets are kept in a fixed size (NameSets.h).
  std::unordered_set<std::string> levelsTried, foldersTried;
  // A folder this stage made holds only what the stage copied into it, so a target there that it
  // has not copied yet is absent without a probe.
  std::unordered_set<std::string> foldersMade;
  MaybeGivenNames copiedThere;
  // The data files are read ahead of their copies while no copy may have written one of them: no
  // target is in the package folder, and each is named by its own text alone.
  FileSystem& files = run.platform().fileSystem;
  const std::string packageFolder = lowerAnsi(s.PackageDir);
  bool readingAhead = packageFolder.find('~') == std::string::npos;
  // The records of an accepted kind are read from the list up to kRecordsAhead before their
  // copies, and their sources given to the read-ahead as they are read, half of that at a time.
  FileListReader list = run.fileList();
  std::deque<FileEntry> upcoming;
  const auto nextRecord = [&]() -> std::optional<FileEntry> {
    if (upcoming.size() <= kRecordsAhead / 2) {
      std::vector<std::string> sources;
      while (upcoming.size() < kRecordsAhead) {
        std::optional<FileEntry> entry = list.next();
        if (!entry) break;
        if (!kindAccepted(entry->FileKind, run.AcceptedKinds)) continue;
        if (readingAhead) sources.push_back(s.PackageDir + dataFileName(entry->FileNumber));
        upcoming.push_back(std::move(*entry));
      }
      if (!sources.empty()) files.readAhead(std::move(sources));
    }
    if (upcoming.empty()) return std::nullopt;
    std::optional<FileEntry> entry = std::move(upcoming.front());
    upcoming.pop_front();
    return entry;
  };
  ScopeExit endReadingAhead([&] { files.readAhead({}); });
  while (const std::optional<FileEntry> next = nextRecord()) {
    const FileEntry& entry = *next;
    Destination destination = run.destinationOf(entry);
    if (destination.DestinationFolder.empty()) {
      run.missing(entry.FileName);  // a fonts folder the machine does not name
      continue;
    }
    const std::string folder = lowerAnsi(destination.DestinationFolder);
    if (insertKept(foldersTried, folder))
      for (const std::string& level : folderChain(destination.DestinationFolder))
        if (const std::string key = lowerAnsi(level); insertKept(levelsTried, key)) {
          const FolderMade made = MakeDirLogged(files, run.log, level);
          if (made == FolderMade::Made) insertKept(foldersMade, key);
          if (made == FolderMade::Failed) run.missing(level);
        }
    run.showStep("Sto copiando il file numero" +
                 numberText(static_cast<long long>(entry.FileNumber) + 1));
    const std::string source = s.PackageDir + dataFileName(entry.FileNumber);
    // A target that other texts may name could be in any folder made so far.
    auto target = comparedTarget(folder, entry.FileName);
    if (!target) foldersMade.clear();
    if (readingAhead && (!target || folder == packageFolder)) {
      files.readAhead({});  // what was read ahead may be what this copy writes
      readingAhead = false;
    }
    const bool knownAbsent =
        target && foldersMade.count(folder) != 0 && copiedThere.insert(*target);
    CopyPackagedFile(run, source, destination.DestinationFolder + entry.FileName,
                     destination.LogForUninstall, knownAbsent);
  }
}

}  // namespace vlq
