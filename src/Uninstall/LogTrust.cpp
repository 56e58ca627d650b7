/*
 * Decides how far the replay of a log may go. LogTrust::of first looks for the log among the
 * registry's UninstallStrings, each reduced by loggedPathOf to the path it passes on; a match
 * gives an empty folder_, which listed() reads as full permission. Otherwise the log's name, its
 * first folder record and its own place must agree before that folder becomes folder_. allows then
 * judges a record by its text and folder_ alone: of compares long forms, allows takes the path as
 * written.
 */
#include "Uninstall/LogTrust.h"

#include "Uninstall/CommandLine.h"
#include "common/ErrorModes.h"
#include "platform/Ansi.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"

namespace vlq {

namespace {

bool sameText(std::string_view a, std::string_view b) {
  return lowerAnsi(a) == lowerAnsi(b);
}

// The size test guards the subtraction: for a text shorter than end it would wrap round and substr
// would throw.
bool endsWithText(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && sameText(text.substr(text.size() - end.size()), end);
}

// The long form of a path, or the path itself when it names nothing that exists.
std::string longForm(FileSystem& files, const std::string& path) {
  std::string result = path;
  skipStep([&] { result = files.longPathName(path); });
  return result;
}

// Where the last component of a path begins: after its last separator.
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// Whether path is folder (a path ending in a backslash) or lies below it, without climbing.
bool inside(std::string_view path, std::string_view folder) {
  // The folder's closing backslash takes part in the comparison, so "C:\App\" does not take in
  // "C:\Application\x". A prefix match alone would accept "C:\App\..\x", hence the call of climbs.
  return !climbs(path) && path.size() >= folder.size() &&
         sameText(path.substr(0, folder.size()), folder);
}

// A folder an unlisted log may speak for: a full path below a drive's root, ending in a
// backslash, that does not climb.
bool ownFolder(std::string_view folder) {
  // More than three characters makes folder[1] and folder[2] valid and rules out a bare root such
  // as "C:\".
  return folder.size() > 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/') &&
         folder.back() == '\\' && !climbs(folder);
}

bool listedInPrograms(Platform& platform, const std::string& logPath) {
  Registry& registry = platform.registry;
  const std::string log = longForm(platform.fileSystem, logPath);
  for (const std::string& entry : SubKeyNames(registry, regroot::LocalMachine, kUninstallListKey)) {
    const std::optional<std::string> named = loggedPathOf(
        RegistryText(registry, regroot::LocalMachine, std::string(kUninstallListKey) + "\\" + entry,
                     "UninstallString"));
    if (named && !named->empty() && sameText(longForm(platform.fileSystem, *named), log))
      return true;
  }
  return false;
}

// The path of the log's first folder record; empty when it has none.
std::string firstFolderRecord(FileSystem& files, const std::string& logPath) {
  const auto log = files.openTextFile(logPath);
  for (std::string line; readLogLine(*log, line);) {
    const LogRecord record = parseLogLine(line);
    if (const auto* folder = std::get_if<FolderRecord>(&record)) return folder->path;
  }
  return {};
}

}  // namespace

bool climbs(std::string_view path) {
  std::size_t start = 0;
  // With <=, an empty path or one ending in a separator gets a last, empty component; start then
  // becomes size + 1 and the loop ends.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    // "..", "." and ".. " count as climbing; "..a" and a component of blanks alone do not. The
    // empty component of a doubled separator is passed over.
    if (!component.empty() && component.find_first_not_of(". ") == std::string_view::npos &&
        component.find('.') != std::string_view::npos)
      return true;
    start = end + 1;
  }
  return false;
}

std::optional<std::string> loggedPathOf(std::string_view command) {
  std::string_view program;
  std::string_view rest;
  if (command.starts_with('"')) {
    const std::size_t close = command.find('"', 1);
    if (close == std::string_view::npos) return std::nullopt;
    program = command.substr(1, close - 1);
    rest = command.substr(close + 1);
  } else {
    // The uninstaller's path may hold blanks: it runs to the uninstaller's name.
    const std::string lower = lowerAnsi(command);
    const std::string name = lowerAnsi(kUninstallerFileName);
    std::size_t at = lower.find(name);
    // A match counts only before a blank or at the end. In "C:\Zapura.exe.d\Zapura.exe log" the
    // first is followed by a dot, so the second is taken. Positions in lower are used in command,
    // so lowerAnsi must keep the length.
    while (at != std::string::npos && at + name.size() < lower.size() &&
           lower[at + name.size()] != ' ')
      at = lower.find(name, at + 1);
    if (at == std::string::npos) return std::nullopt;
    program = command.substr(0, at + name.size());
    rest = command.substr(at + name.size());
  }
  // The whole last component is compared, so "C:\App\MyZapura.exe", which the search above lets
  // through, is turned down.
  const std::string_view programName = program.substr(nameStart(program));
  if (!sameText(programName, kUninstallerFileName)) return std::nullopt;
  // The rest is read by the same rule that UninstallProgram applies to its own command line.
  const std::size_t argument = rest.find_first_not_of(' ');
  return uninstallCommandLine(argument == std::string_view::npos ? "" : rest.substr(argument));
}

std::optional<LogTrust> LogTrust::of(Platform& platform, const std::string& logPath) {
  // An unlisted log cannot end up with this empty folder, because ownFolder demands more than
  // three characters.
  if (listedInPrograms(platform, logPath)) return LogTrust("");
  FileSystem& files = platform.fileSystem;
  const std::string log = longForm(files, logPath);
  const std::string_view name = std::string_view(log).substr(nameStart(log));
  if (!sameText(name, kUninstallLogFileName) && !sameText(name, kEarlierEditionLogFileName))
    return std::nullopt;
  std::string folder;
  skipStep([&] { folder = firstFolderRecord(files, logPath); });
  if (!ownFolder(folder)) return std::nullopt;
  folder = longForm(files, folder);
  if (!folder.ends_with('\\')) folder += '\\';
  // The long form is a new text, so it is tested again. A log "C:\App\Uninstall.vlq" is cut to
  // "C:\App\", which lies inside the folder "C:\App\".
  if (!ownFolder(folder) || !inside(std::string_view(log).substr(0, nameStart(log)), folder))
    return std::nullopt;
  return LogTrust(folder);
}

bool LogTrust::allows(const LogRecord& record) const {
  if (const auto* file = std::get_if<FileRecord>(&record)) {
    if (climbs(file->path)) return false;
    return listed() || endsWithText(file->path, ".lnk") || inside(file->path, folder_);
  }
  if (const auto* folder = std::get_if<FolderRecord>(&record))
    return listed() ? !climbs(folder->path) : inside(folder->path, folder_);
  // Records that are neither files nor folders are left to a listed log.
  return listed();
}

}  // namespace vlq
