#include "Pack/try/ChangeReasons.h"

#include <algorithm>

#include "Package/RegistryAdditions.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/Utf16.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::pack {

using sandbox::SandboxMachine;
using sandbox::WindowsPath;

namespace {

// A predefined key's path as the registry file (and so a snapshot) names it, in code-page text.
std::string keyPathOf(RegKey root) {
  return sandbox::utf16ToAnsi(sandbox::RegistryTree::predefinedPath(root));
}

// Whether path is base or lies below it, case-blind.
bool atOrBelow(std::string_view path, std::string_view base) {
  return path.size() >= base.size() && equalsNoCase(path.substr(0, base.size()), base) &&
         (path.size() == base.size() || path[base.size()] == '\\');
}

// A file or folder path as the machine reads it, for comparing; the text itself when it is none.
std::string normalPath(const std::string& path) {
  try {
    return WindowsPath::parse(path, WindowsPath{}).text();
  } catch (const PlatformError&) {
    return path;
  }
}

// A value's name as the registry file writes it: @, or the name quoted with its escapes.
std::string valueNameText(const std::string& name) {
  return sandbox::utf16ToAnsi(sandbox::RegFile::nameText({sandbox::ansiToUtf16(name), 0, {}}));
}

std::string withoutTrailingBackslashes(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

ChangeReasons::ChangeReasons(SandboxMachine& machine, std::string_view log,
                             const std::optional<std::string>& setupR)
    : windowsFolder_(machine.settings().windowsFolder),
      systemFolder_(machine.settings().systemFolder) {
  Registry& registry = machine.platform().registry;
  fontsFolder_ =
      normalPath(RegistryText(registry, regroot::CurrentUser, kShellFoldersKey, "Fonts"));
  const std::string logName = kUninstallLogFileName;
  logExtension_ = logName.substr(logName.rfind('.'));
  logType_ = RegistryText(registry, regroot::ClassesRoot, logExtension_, "");

  for (const std::string_view line : logLines(log)) log_.push_back(parseLogLine(line));

  if (!setupR) return;
  for (const RegistryAddition& addition : readRegistryAdditions(*setupR)) {
    const std::string key =
        keyPathOf(addition.root) + "\\" + withoutTrailingBackslashes(addition.keyPath);
    setupKeys_.push_back(key);
    setupValues_.push_back(key + "\\" + valueNameText(addition.valueName));
  }
}

ChangeRule ChangeReasons::ruleFor(const std::string& entry) const {
  const auto ansi = utf8ToAnsi(entry);
  if (!ansi) return ChangeRule::NotNamed;
  const std::size_t blank = ansi->find(' ');
  const std::string kind = ansi->substr(0, blank);
  const std::string name = blank == std::string::npos ? "" : ansi->substr(blank + 1);
  if (kind == "file" || kind == "folder") return fileRule(name, kind == "folder");
  if (kind == "key") return keyRule(name, nullptr);
  if (kind == "value") {
    // "K\@" or "K\"name"".
    const std::size_t split =
        name.size() >= 2 && name.ends_with("\\@") ? name.size() - 2 : name.find("\\\"");
    if (split == std::string::npos) return ChangeRule::NotNamed;
    const std::string valueName = name.substr(split + 1);
    return keyRule(name.substr(0, split), &valueName);
  }
  return ChangeRule::NotNamed;
}

ChangeRule ChangeReasons::fileRule(const std::string& path, bool folder) const {
  const std::string normal = normalPath(path);
  for (const LogRecord& record : log_) {
    const auto* file = std::get_if<FileRecord>(&record);
    const auto* madeFolder = std::get_if<FolderRecord>(&record);
    if ((file && !folder && equalsNoCase(normalPath(file->path), normal)) ||
        (madeFolder && folder && equalsNoCase(normalPath(madeFolder->path), normal)))
      return ChangeRule::NamedByLog;
  }
  if (folder) {
    // The shell makes a shortcut's folder with it: the start-menu group of the uninstall shortcut
    // when no shortcut of Setup.l logged the group's levels.
    for (const LogRecord& record : log_)
      if (const auto* file = std::get_if<FileRecord>(&record))
        if (file->path.ends_with(".lnk") && atOrBelow(normalPath(file->path), normal))
          return ChangeRule::ShortcutFolder;
    return ChangeRule::NotNamed;
  }
  if (equalsNoCase(normal, normalPath(windowsFolder_ + "\\" + kUninstallerFileName)))
    return ChangeRule::SharedUninstaller;
  const std::string parent = normal.substr(0, normal.rfind('\\'));
  for (const std::string& unlogged : {windowsFolder_, systemFolder_, fontsFolder_})
    if (!unlogged.empty() && equalsNoCase(parent, normalPath(unlogged)))
      return ChangeRule::UnloggedCopy;
  return ChangeRule::NotNamed;
}

ChangeRule ChangeReasons::keyRule(const std::string& key, const std::string* valueName) const {
  const std::string classesKey = keyPathOf(regroot::ClassesRoot);
  const std::string classes = classesKey + "\\";
  bool aboveLoggedKey = false;
  for (const LogRecord& record : log_) {
    if (const auto* logged = std::get_if<RegistryKeyRecord>(&record)) {
      const std::string path =
          keyPathOf(regroot::LocalMachine) + "\\" + withoutTrailingBackslashes(logged->keyPath);
      if (atOrBelow(key, path)) return ChangeRule::NamedByLog;
      aboveLoggedKey = aboveLoggedKey || atOrBelow(path, key);
    } else if (const auto* association = std::get_if<AssociationRecord>(&record)) {
      if (valueName && *valueName == "@" && equalsNoCase(key, classes + association->extension))
        return ChangeRule::PutBack;
    }
  }
  if (valueName) {
    const std::string value = key + "\\" + *valueName;
    if (std::any_of(setupValues_.begin(), setupValues_.end(),
                    [&](const std::string& v) { return equalsNoCase(v, value); }))
      return ChangeRule::SetupValue;
  } else if (std::any_of(setupKeys_.begin(), setupKeys_.end(),
                         [&](const std::string& k) { return atOrBelow(k, key); })) {
    return ChangeRule::SetupKey;
  }
  if (!valueName && aboveLoggedKey) return ChangeRule::KeyOnTheWay;
  // The list's key and the one made on the way to it; a value of it names a log still there.
  const std::string knownLogs = keyPathOf(regroot::LocalMachine) + "\\" + kKnownLogsKey;
  if (!valueName && (equalsNoCase(key, knownLogs) ||
                     equalsNoCase(key, knownLogs.substr(0, knownLogs.rfind('\\')))))
    return ChangeRule::KnownLogsList;
  if (!atOrBelow(key, classesKey) || equalsNoCase(key, classesKey)) return ChangeRule::NotNamed;
  const std::size_t typeEnd = std::min(key.find('\\', classes.size()), key.size());
  const std::string type = key.substr(classes.size(), typeEnd - classes.size());
  if (equalsNoCase(type, logExtension_) || (!logType_.empty() && equalsNoCase(type, logType_)))
    return ChangeRule::LogFileType;
  if (type.front() == '.') return ChangeRule::NewExtension;
  return ChangeRule::AssociationType;
}

bool keptByRule(ChangeRule rule) {
  return rule != ChangeRule::NamedByLog && rule != ChangeRule::NotNamed;
}

std::string ruleText(ChangeRule rule) {
  const auto notNamed = [](const char* kind) {
    return std::string("not named by the log: ") + kind;
  };
  switch (rule) {
    case ChangeRule::NamedByLog:
      return "named by the log";
    case ChangeRule::NotNamed:
      return "not named by the log";
    case ChangeRule::PutBack:
      return "named by the log, which puts back the file type it had before";
    case ChangeRule::SharedUninstaller:
      return notNamed("the uninstaller's copy, shared by every installed program");
    case ChangeRule::UnloggedCopy:
      return notNamed("copied to the Windows, system or fonts folder without a sub-path");
    case ChangeRule::SetupValue:
      return notNamed("a value of setup.r");
    case ChangeRule::SetupKey:
      return notNamed("a key of setup.r, or made on the way to one");
    case ChangeRule::KeyOnTheWay:
      return notNamed("a key made on the way to the logged key");
    case ChangeRule::ShortcutFolder:
      return notNamed("the folder of a logged shortcut, made by the shell with it");
    case ChangeRule::KnownLogsList:
      return notNamed(
          "the list of the machine's uninstall logs, shared by every installed program");
    case ChangeRule::LogFileType:
      return notNamed("the file type of uninstall logs, shared by every installed program");
    case ChangeRule::NewExtension:
      return notNamed("an extension that had no file type before (nothing to put back)");
    case ChangeRule::AssociationType:
      return notNamed("a file type written by an association (the log names only earlier types)");
  }
  return "";
}

std::string changedEntry(const std::string& change, const sandbox::MachineSnapshot& before,
                         const sandbox::MachineSnapshot& after) {
  const auto stateIn = [](const sandbox::MachineSnapshot& snapshot, const std::string& name) {
    const auto at = snapshot.entries().find(name);
    return at == snapshot.entries().end() ? std::optional<std::string>() : at->second;
  };
  for (std::size_t end = change.find("  ", 2);; end = change.find("  ", end + 1)) {
    if (end == std::string::npos) end = change.size();
    const std::string name = change.substr(2, end - 2);
    const std::string rest = end == change.size() ? "" : change.substr(end + 2);
    const auto was = stateIn(before, name);
    const auto is = stateIn(after, name);
    if ((change[0] == '+' && is == rest) || (change[0] == '-' && was == rest) ||
        (change[0] == '~' && was && is && rest == *was + " -> " + *is))
      return name;
    if (end == change.size()) return "";
  }
}

}  // namespace vlq::pack
