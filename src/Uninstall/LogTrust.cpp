#include "Uninstall/LogTrust.h"

#include "common/ErrorModes.h"
#include "common/KnownLogs.h"
#include "platform/Ansi.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"

namespace vlq {

namespace {

// Where the last component of a path begins: after its last separator.
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// A folder's path as compared, with its final backslash.
std::string comparableFolder(FileSystem& files, const std::string& folder) {
  std::string compared = comparablePath(files, folder);
  if (compared.empty() || compared.back() != '\\') compared += '\\';
  return compared;
}

// Whether a folder as compared is a drive's root or a network share's: no level below it.
bool isRoot(std::string_view folder) {
  const bool network = folder.starts_with("\\\\");
  std::size_t levels = 0;
  for (std::size_t at = network ? 2 : 0; at < folder.size();) {
    std::size_t end = folder.find('\\', at);
    if (end == std::string_view::npos) end = folder.size();
    if (end > at) ++levels;
    at = end + 1;
  }
  return levels <= (network ? 2u : 1u);
}

// Whether a foreign log in folder (as compared) may act there: not in a folder of the system's or
// of the user's own, where its records could name what no install made.
bool mayActIn(Platform& platform, const std::string& folder) {
  FileSystem& files = platform.fileSystem;
  if (isRoot(folder)) return false;
  char windows[1024] = {};
  const uint32_t length = platform.system.getWindowsDirectory(windows, sizeof windows);
  if (length == 0 || length >= sizeof windows ||
      insideFolder(folder, comparableFolder(files, std::string(windows, length))))
    return false;
  for (const std::string& name :
       ValueNames(platform.registry, regroot::CurrentUser, kShellFoldersKey)) {
    // A value that cannot be read may name this folder.
    const std::optional<std::string> shellFolder =
        ReadRegistryText(platform.registry, regroot::CurrentUser, kShellFoldersKey, name);
    if (!shellFolder ||
        (!shellFolder->empty() && insideFolder(folder, comparableFolder(files, *shellFolder))))
      return false;
  }
  const std::string programs =
      RegistryText(platform.registry, regroot::LocalMachine, kCurrentVersionKey, "ProgramFilesDir");
  return programs.empty() || folder != comparableFolder(files, programs);
}

// Whether a foreign log holds a record it may carry out; a malformed line ends the look.
bool allowsAny(const LogTrust& trust, FileSystem& files, const std::string& logPath) {
  const auto log = files.openTextFile(logPath);
  for (std::string line; readLogLine(*log, line);) {
    const LogRecord record = parseLogLine(line);
    if (std::holds_alternative<MalformedRecord>(record)) return false;
    if (trust.allows(record)) return true;
  }
  return false;
}

}  // namespace

bool insideFolder(std::string_view path, std::string_view folder) {
  if (folder.empty()) return false;
  if (path.size() + 1 == folder.size() && folder.back() == '\\')
    return folder.substr(0, path.size()) == path;
  return path.starts_with(folder);
}

bool isProgramEntry(const RegistryKeyRecord& record) {
  std::string_view key = record.keyPath;
  while (key.ends_with('\\')) key.remove_suffix(1);
  const std::string list = lowerAnsi(kUninstallListKey) + "\\";
  const std::string lower = lowerAnsi(key);
  return lower.size() > list.size() && lower.starts_with(list) &&
         lower.find('\\', list.size()) == std::string::npos;
}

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

std::optional<LogTrust> LogTrust::of(Platform& platform, const std::string& logPath) {
  FileSystem& files = platform.fileSystem;
  const std::string log = comparablePath(files, logPath);
  const std::string folder = log.substr(0, nameStart(log));
  if (isMachinesLog(platform, logPath)) return LogTrust(platform, true, folder);
  if (folder.empty() || climbs(folder) || !mayActIn(platform, folder)) return std::nullopt;
  LogTrust trust(platform, false, folder);
  bool any = false;
  skipStep([&] { any = allowsAny(trust, files, logPath); });
  if (!any) return std::nullopt;
  return trust;
}

bool LogTrust::allows(const LogRecord& record) const {
  FileSystem& files = platform_->fileSystem;
  if (const auto* file = std::get_if<FileRecord>(&record)) {
    if (climbs(file->path)) return false;
    if (known_) return true;
    const std::string compared = comparablePath(files, file->path);
    return insideFolder(compared, logFolder_) ||
           (compared.ends_with(".lnk") && startsInside(file->path));
  }
  if (const auto* folder = std::get_if<FolderRecord>(&record)) {
    if (climbs(folder->path)) return false;
    return known_ || insideFolder(comparableFolder(files, folder->path), logFolder_);
  }
  return known_;
}

bool LogTrust::startsInside(const std::string& link) const {
  std::string target;
  if (!skipStep([&] { target = platform_->shell.shortcutTarget(link); })) return false;
  if (target.empty() || climbs(target) || target.back() == '\\' || target.back() == '/')
    return false;
  return insideFolder(comparablePath(platform_->fileSystem, target), logFolder_);
}

}  // namespace vlq
