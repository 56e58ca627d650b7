/*
 * Decides how the uninstaller is started and answered, and which changes may remain after it. The
 * result of passedOver feeds both replayAnswers, which needs to know whether the log is refused,
 * and changesBeyond, which filters a snapshot comparison by the names collected from the log.
 */
#include "faults/Replay.h"

#include <algorithm>
#include <memory>

#include "Uninstall/LogTrust.h"
#include "common/UninstallLogRecord.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxShellCommands.h"

namespace vlq::test {

namespace {

const std::string kMachine = "HKEY_LOCAL_MACHINE\\";

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// The snapshot's names are UTF-8; the log's paths are code-page text.
void addObject(PassedOver& passed, const LogRecord& record) {
  // A record of any other kind adds no name, so what it leaves behind still counts as a change.
  if (const auto* file = std::get_if<FileRecord>(&record))
    passed.names.push_back("file " + ansiToUtf8(file->path));
  else if (const auto* folder = std::get_if<FolderRecord>(&record))
    passed.names.push_back("folder " + ansiToUtf8(folder->path));
  else if (const auto* association = std::get_if<AssociationRecord>(&record))
    passed.names.push_back("value " + kMachine + "SOFTWARE\\Classes\\" +
                           ansiToUtf8(association->extension) + "\\@");
  else if (const auto* key = std::get_if<RegistryKeyRecord>(&record)) {
    // A key path "Software\X\" becomes "HKEY_LOCAL_MACHINE\Software\X"; with its last backslash
    // kept, it would match neither the key nor what lies below it in isPassedOver.
    std::string path = kMachine + ansiToUtf8(key->keyPath);
    while (path.ends_with('\\')) path.pop_back();  // the key's name, as snapshots write it
    passed.subtrees.push_back(path);
  }
}

bool isPassedOver(const PassedOver& passed, const std::string& entry) {
  for (const std::string& name : passed.names)
    if (equalsNoCase(entry, name)) return true;
  for (const std::string& subtree : passed.subtrees)
    for (const char* kind : {"key ", "value "}) {
      // The added backslash keeps the match to whole key names: a subtree ending in "\VLQ" covers
      // "\VLQ\Dati" but not "\VLQ2".
      const std::string root = kind + subtree;
      if (equalsNoCase(entry, root) || startsWithNoCase(entry, root + "\\")) return true;
    }
  return false;
}

}  // namespace

std::optional<std::string> uninstallCommandLine(sandbox::SandboxMachine& machine,
                                                const std::string& logPath) {
  // An entry whose command has no arguments still ends the search, with an empty string rather
  // than nullopt.
  for (const sandbox::UninstallEntry& entry : sandbox::uninstallEntries(machine))
    if (!entry.uninstallString.empty())
      return sandbox::splitCommandLine(entry.uninstallString).arguments;
  try {
    if (machine.platform().fileSystem.probeRead(logPath)) return logPath;
  } catch (const Error&) {
    // there, but not readable: nothing a user could open either
  }
  return std::nullopt;
}

PassedOver passedOver(sandbox::SandboxMachine& machine, const std::string& logPath) {
  PassedOver passed;
  Platform& platform = machine.platform();
  std::unique_ptr<TextFileReader> log;
  try {
    log = platform.fileSystem.openTextFile(logPath);
  } catch (const Error&) {
    // With no log to open nothing is excused and refused stays false.
    return passed;
  }
  const std::optional<LogTrust> trust = LogTrust::of(platform, logPath);
  passed.refused = !trust;
  for (std::string line; readLogLine(*log, line);) {
    const LogRecord record = parseLogLine(line);
    // Folder paths are collected whether or not the record is allowed.
    if (const auto* folder = std::get_if<FolderRecord>(&record))
      passed.folders.push_back(folder->path);
    if (!trust || !trust->allows(record)) addObject(passed, record);
  }
  return passed;
}

std::string replayAnswers(const PassedOver& passed) {
  return passed.refused ? "answer OK\n" : "answer Yes\nanswer OK\n";
}

std::vector<std::string> changesBeyond(const sandbox::MachineSnapshot& before,
                                       const sandbox::MachineSnapshot& after,
                                       const std::vector<std::string>& leftovers,
                                       const PassedOver& passed) {
  std::vector<std::string> beyond;
  // Leftovers must match the whole line, passed-over objects only the name, which runs from the
  // third character to the first double space: "+ key K  x" gives "key K". Without a double space
  // the count is huge and substr takes the rest of the line.
  for (const std::string& change : compareSnapshots(before, after))
    if (std::find(leftovers.begin(), leftovers.end(), change) == leftovers.end() &&
        !isPassedOver(passed, change.substr(2, change.find("  ") - 2)))
      beyond.push_back(change);
  return beyond;
}

}  // namespace vlq::test
