#include "Setup/install/Leftovers.h"

#include "platform/Ansi.h"
#include "platform/SharedNames.h"

namespace vlq::test {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool Leftovers::allows(const std::string& change) const {
  // "+ name  state", "- name  state" or "~ name  before -> after"; the machine's names are UTF-8.
  const std::string name = change.substr(2, change.find("  ") - 2);
  std::vector<std::string> files = straightCopies;
  files.push_back("C:\\WINDOWS\\" + std::string(kUninstallerFileName));
  for (const std::string& file : files)
    if (equalsNoCase(name, "file " + ansiToUtf8(file))) return true;
  std::vector<std::string> types = fileTypes;
  types.insert(types.end(), {".VLQUninstall", "VLQUninstall"});
  for (const std::string& type : types)
    for (const char* kind : {"key ", "value "}) {
      const std::string root = kind + std::string("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\") + type;
      if (equalsNoCase(name, root) || startsWithNoCase(name, root + "\\")) return true;
    }
  // The key of the list of logs and its parent, without a value: each log leaves the list with its
  // uninstall. The key of the system's list of programs, which a Windows machine always has (a
  // fresh sandbox machine gets it with the first entry), without an entry.
  const std::string logs = "key HKEY_LOCAL_MACHINE\\" + std::string(kKnownLogsKey);
  return equalsNoCase(name, logs) || equalsNoCase(name, logs.substr(0, logs.rfind('\\'))) ||
         equalsNoCase(name, "key HKEY_LOCAL_MACHINE\\" + std::string(kUninstallListKey));
}

std::vector<std::string> beyondLeftovers(const std::vector<std::string>& changes,
                                         const Leftovers& leftovers) {
  std::vector<std::string> beyond;
  for (const std::string& change : changes)
    if (!leftovers.allows(change)) beyond.push_back(change);
  return beyond;
}

}  // namespace vlq::test
