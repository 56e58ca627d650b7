#include "faults/Replay.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/KnownLogs.h"
#include "common/UninstallLogRecord.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"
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

// The path of a file or folder record's object; none for the other records.
std::optional<std::string> objectPath(const LogRecord& record) {
  if (const auto* file = std::get_if<FileRecord>(&record)) return file->path;
  if (const auto* folder = std::get_if<FolderRecord>(&record)) return folder->path;
  return std::nullopt;
}

// Whether a path has a level of dots alone, which Windows may read as "..".
bool climbs(const std::string& path) {
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    const std::string level = path.substr(start, end - start);
    if (!level.empty() && level.find_first_not_of(". ") == std::string::npos &&
        level.find('.') != std::string::npos)
      return true;
    start = end + 1;
  }
  return false;
}

// The target of a shortcut's file record (as compared); empty for any other record.
std::string shortcutTargetOf(Platform& platform, const LogRecord& record) {
  const auto* file = std::get_if<FileRecord>(&record);
  if (!file || !lowerAnsi(file->path).ends_with(".lnk")) return "";
  try {
    const std::string target = platform.shell.shortcutTarget(file->path);
    return target.empty() || target.ends_with('\\') ? ""
                                                    : comparablePath(platform.fileSystem, target);
  } catch (const Error&) {
    return "";
  }
}

// Whether an entry of the list of programs starts the uninstaller on the log (as compared).
bool listedInPrograms(sandbox::SandboxMachine& machine, const std::string& log) {
  for (const sandbox::UninstallEntry& entry : sandbox::uninstallEntries(machine)) {
    std::string named = sandbox::splitCommandLine(entry.uninstallString).arguments;
    if (named.size() >= 2 && named.front() == '"' && named.back() == '"')
      named = named.substr(1, named.size() - 2);
    if (!named.empty() && comparablePath(machine.platform().fileSystem, named) == log) return true;
  }
  return false;
}

// Whether a foreign log may act in its folder (as compared): not in a drive's root, the Windows
// folder or a folder inside it, a shell folder of the current user or one inside it, nor the
// programs' folder itself.
bool mayActIn(Platform& platform, const std::string& folder) {
  FileSystem& files = platform.fileSystem;
  const auto asFolder = [&](const std::string& path) {
    const std::string compared = comparablePath(files, path);
    return compared.ends_with('\\') ? compared : compared + "\\";
  };
  if (std::count(folder.begin(), folder.end(), '\\') <= 1) return false;
  char windows[1024] = {};
  const uint32_t length = platform.system.getWindowsDirectory(windows, sizeof windows);
  if (folder.starts_with(asFolder(std::string(windows, length)))) return false;
  for (const char* name : {"AppData", "Desktop", "Favorites", "Fonts", "Personal", "Programs",
                           "Recent", "SendTo", "Start Menu", "Startup", "Templates"}) {
    const std::string shellFolder =
        RegistryText(platform.registry, regroot::CurrentUser, kShellFoldersKey, name);
    if (!shellFolder.empty() && folder.starts_with(asFolder(shellFolder))) return false;
  }
  const std::string programs =
      RegistryText(platform.registry, regroot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir");
  return programs.empty() || folder != asFolder(programs);
}

// Whether a link (a host symbolic link) lies on the path (as compared) at or below the highest
// recorded folder that holds it, or at or below the log's folder: the uninstaller follows none.
bool throughLink(sandbox::SandboxMachine& machine, const std::string& path,
                 const std::vector<std::string>& folders, const std::string& logFolder) {
  std::string base = path.starts_with(logFolder) ? logFolder : "";
  for (const std::string& folder : folders) {
    std::string compared = comparablePath(machine.platform().fileSystem, folder);
    if (!compared.ends_with('\\')) compared += '\\';
    if ((path + "\\").starts_with(compared) && (base.empty() || compared.size() < base.size()))
      base = compared;
  }
  if (base.empty()) return false;
  std::string object = path;
  while (object.ends_with('\\')) object.pop_back();
  const auto isLink = [&](const std::string& level) {
    std::error_code ignored;
    try {
      return std::filesystem::is_symlink(machine.hostPath(level), ignored);
    } catch (const Error&) {
      return false;
    }
  };
  for (std::size_t end = base.size() - 1; end < object.size(); end = object.find('\\', end + 1))
    if (isLink(object.substr(0, end))) return true;
  return isLink(object);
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

std::string uninstallerProblems(sandbox::SandboxMachine& machine, const std::string& unE) {
  Platform& platform = machine.platform();
  std::string problems;
  for (const sandbox::UninstallEntry& entry : sandbox::uninstallEntries(machine))
    if (!sandbox::runsOnMachine(platform, sandbox::splitCommandLine(entry.uninstallString)))
      problems +=
          "the entry " + entry.key + " starts no uninstaller: " + entry.uninstallString + "\n";
  const std::string copy = machine.settings().windowsFolder + "\\" + kUninstallerFileName;
  bool there = false;
  try {
    there = platform.fileSystem.probeRead(copy);
  } catch (const Error&) {
    // not there, or not to be read: no copy to compare
  }
  if (there && platform.fileSystem.readFile(copy) != unE)
    problems += copy + " is not Un.e, byte for byte\n";
  return problems;
}

PassedOver passedOver(sandbox::SandboxMachine& machine, const std::string& logPath) {
  PassedOver passed;
  Platform& platform = machine.platform();
  std::vector<LogRecord> records;
  try {
    const std::unique_ptr<TextFileReader> log = platform.fileSystem.openTextFile(logPath);
    for (std::string line; readLogLine(*log, line);) records.push_back(parseLogLine(line));
  } catch (const Error&) {
    // none, or none to be read: no record
  }
  const std::string log = comparablePath(platform.fileSystem, logPath);
  const std::string logFolder = log.substr(0, log.rfind('\\') + 1);
  const bool known = isKnownLog(platform, logPath) || listedInPrograms(machine, log);
  const bool mayAct = known || mayActIn(platform, logFolder);
  for (const LogRecord& record : records)
    if (const auto* folder = std::get_if<FolderRecord>(&record))
      passed.folders.push_back(folder->path);

  bool anyCarriedOut = false;
  for (const LogRecord& record : records) {
    bool carriedOut = mayAct;
    if (const std::optional<std::string> path = objectPath(record)) {
      const std::string compared = comparablePath(platform.fileSystem, *path);
      const std::string target = shortcutTargetOf(platform, record);
      carriedOut = carriedOut && !climbs(*path) &&
                   (known || compared.starts_with(logFolder) ||
                    (!target.empty() && target.starts_with(logFolder))) &&
                   !throughLink(machine, compared, passed.folders, logFolder);
    } else {
      carriedOut = carriedOut && known;
    }
    anyCarriedOut = anyCarriedOut || carriedOut;
    if (!carriedOut) addObject(passed, record);
  }
  passed.refused = !known && !anyCarriedOut;
  // The log's folder is made before the log: until the log holds its record, no uninstall can
  // find it, nor, when the log is refused, the log itself.
  if (passed.folders.empty()) {
    const std::string path = ansiToUtf8(logPath);
    passed.names.push_back("folder " + path.substr(0, path.rfind('\\') + 1));
    passed.names.push_back("file " + path);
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
