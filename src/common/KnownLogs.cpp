#include "common/KnownLogs.h"

#include <vector>

#include "common/ErrorModes.h"
#include "common/UninstallCommandLine.h"
#include "platform/Ansi.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"

namespace vlq {

namespace {

// The levels of a path split at its separators; a leading "\\" (a network path) stays the first
// level's.
std::vector<std::string> levelsOf(const std::string& path) {
  std::vector<std::string> levels;
  std::string level;
  for (const char c : path) {
    if (c != '\\' && c != '/') {
      level += c;
      continue;
    }
    if (!level.empty() && level != ".") levels.push_back(level);
    level.clear();
  }
  if (!level.empty() && level != ".") levels.push_back(level);
  return levels;
}

// Where the last component of a path begins: after its last separator.
std::size_t nameStart(std::string_view path) {
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

std::string comparablePath(FileSystem& files, const std::string& path) {
  const bool network = path.size() >= 2 && (path[0] == '\\' || path[0] == '/') &&
                       (path[1] == '\\' || path[1] == '/');
  const bool folder = !path.empty() && (path.back() == '\\' || path.back() == '/');
  const std::vector<std::string> levels = levelsOf(path);
  // The longest leading part that exists is given its long form; the rest follows as written.
  std::string result;
  std::size_t longUpTo = 0;
  for (std::size_t count = levels.size(); count > 0 && longUpTo == 0; --count) {
    std::string part = network ? "\\\\" : "";
    for (std::size_t i = 0; i < count; ++i) part += levels[i] + (i + 1 < count ? "\\" : "");
    // "C:" alone names the drive's current folder: its root is "C:\".
    if (count == 1 && part.size() == 2 && part[1] == ':') part += '\\';
    if (skipStep([&] { result = files.longPathName(part); })) longUpTo = count;
  }
  if (longUpTo == 0) result = network ? "\\\\" : "";
  for (std::size_t i = longUpTo; i < levels.size(); ++i) {
    if (!result.empty() && result.back() != '\\') result += '\\';
    result += levels[i];
  }
  if (folder && (result.empty() || result.back() != '\\')) result += '\\';
  if (!folder && result.size() > 3 && result.back() == '\\') result.pop_back();
  return lowerAnsi(result);
}

void rememberLog(Platform& platform, const std::string& logPath) {
  Registry& registry = platform.registry;
  const std::string name = comparablePath(platform.fileSystem, logPath);
  RegKeyHandle key(registry);
  if (registry.createKey(regroot::LocalMachine, kKnownLogsKey, 0, "", 0, regaccess::AllButDelete,
                         key.out(), nullptr) != winerr::Success ||
      registry.setValue(key.get(), name, 0, regtype::Sz, textData(logPath)) != winerr::Success)
    throw FatalFailure("the uninstall log cannot be entered into the list of logs");
}

bool isKnownLog(Platform& platform, const std::string& logPath) {
  Registry& registry = platform.registry;
  RegKeyHandle key(registry);
  if (registry.openKey(regroot::LocalMachine, kKnownLogsKey, 0, regaccess::Read, key.out()) !=
      winerr::Success)
    return false;
  return registry.queryValue(key.get(), comparablePath(platform.fileSystem, logPath), nullptr, {},
                             nullptr) == winerr::Success;
}

void forgetLog(Platform& platform, const std::string& logPath) {
  Registry& registry = platform.registry;
  RegKeyHandle key(registry);
  if (registry.openKey(regroot::LocalMachine, kKnownLogsKey, 0, regaccess::AllButDelete,
                       key.out()) != winerr::Success)
    return;
  registry.deleteValue(key.get(), comparablePath(platform.fileSystem, logPath));
}

bool isListedLog(Platform& platform, const std::string& logPath) {
  Registry& registry = platform.registry;
  const std::string log = comparablePath(platform.fileSystem, logPath);
  for (const std::string& entry : SubKeyNames(registry, regroot::LocalMachine, kUninstallListKey)) {
    const std::optional<std::string> named = loggedPathOf(
        RegistryText(registry, regroot::LocalMachine, std::string(kUninstallListKey) + "\\" + entry,
                     "UninstallString"));
    if (named && !named->empty() && comparablePath(platform.fileSystem, *named) == log) return true;
  }
  return false;
}

bool isMachinesLog(Platform& platform, const std::string& logPath) {
  return isKnownLog(platform, logPath) || isListedLog(platform, logPath);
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
    while (at != std::string::npos && at + name.size() < lower.size() &&
           lower[at + name.size()] != ' ')
      at = lower.find(name, at + 1);
    if (at == std::string::npos) return std::nullopt;
    program = command.substr(0, at + name.size());
    rest = command.substr(at + name.size());
  }
  if (lowerAnsi(program.substr(nameStart(program))) != lowerAnsi(kUninstallerFileName))
    return std::nullopt;
  const std::size_t argument = rest.find_first_not_of(' ');
  return readUninstallCommandLine(argument == std::string_view::npos ? "" : rest.substr(argument))
      .logPath;
}

}  // namespace vlq
