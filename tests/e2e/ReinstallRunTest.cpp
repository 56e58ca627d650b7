// The sample package installed twice into the same folder by the real setup.exe on the Wine
// machine, then removed by one run of Zapura.exe through the program's entry: the second log
// carries what the first install made and found (the group, the sub-folder, the earlier type of
// .txt, the files the second run was told to keep), so nothing of either install stays but what
// the uninstall always leaves. The machine is compared with itself before the first install: the
// folders the install writes into and the registry keys it writes below.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "e2e/DemoInstall.h"
#include "platform/Ansi.h"
#include "platform/ExitCodes.h"

namespace vlq::e2e {
namespace {

using Names = std::set<std::string>;

// The files and folders in a folder (ending in a backslash), as "file PATH" and "folder PATH\";
// with depth, those inside its folders too, that many levels down.
void addEntries(Names& names, const std::string& folder, int depth) {
  WIN32_FIND_DATAA found{};
  const HANDLE find = FindFirstFileA((folder + "*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      names.insert("folder " + folder + name + "\\");
      if (depth > 0) addEntries(names, folder + name + "\\", depth - 1);
    } else {
      names.insert("file " + folder + name);
    }
  } while (FindNextFileA(find, &found));
  FindClose(find);
}

// The names of a key's sub-keys, as "key ROOT\KEY\NAME".
void addSubKeys(Names& names, HKEY root, const std::string& rootName, const std::string& key) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return;
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumKeyExA(handle, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.insert("key " + rootName + (key.empty() ? "" : key + "\\") + name);
  }
  RegCloseKey(handle);
}

// The places the install of the sample package writes into, each with what it holds: the Windows,
// system and fonts folders, the root of the program folder's drive and the folder for programs,
// the start menu's programs and the desktop; the file types, the software keys and the list of
// programs.
Names machineNames(const Folders& f) {
  Names names;
  for (const std::string& folder : {f.windows, f.system, f.fonts, f.program.substr(0, 3)})
    addEntries(names, folder, 0);
  addEntries(names, f.program.substr(0, f.program.rfind('\\', f.program.size() - 2) + 1), 2);
  for (const std::string& folder : {f.programs + "\\", f.desktop + "\\"})
    addEntries(names, folder, 2);
  addSubKeys(names, HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT\\", "");
  for (const auto& [root, rootName] : {std::pair{HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE\\"},
                                       std::pair{HKEY_CURRENT_USER, "HKEY_CURRENT_USER\\"}})
    addSubKeys(names, root, rootName, "Software");
  addSubKeys(names, HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE\\",
             "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
  // Shared by every install, and left by the tests before this one: its values are looked at.
  names.erase("key HKEY_LOCAL_MACHINE\\Software\\VLQ-Setup");
  return names;
}

// The names in a and not in b.
Names without(const Names& a, const Names& b) {
  Names left;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(left, left.end()));
  return left;
}

// The data of the values of the machine's list of logs: the paths of the logs it knows.
Names knownLogs() {
  Names logs;
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\VLQ-Setup\\UninstallLogs", 0, KEY_READ,
                    &handle) != ERROR_SUCCESS)
    return logs;
  char name[1024];
  BYTE data[1024];
  for (DWORD index = 0;; ++index) {
    DWORD nameLength = sizeof name, dataLength = sizeof data - 1;
    if (RegEnumValueA(handle, index, name, &nameLength, nullptr, nullptr, data, &dataLength) !=
        ERROR_SUCCESS)
      break;
    data[dataLength] = 0;
    logs.insert(reinterpret_cast<const char*>(data));
  }
  RegCloseKey(handle);
  return logs;
}

using ReinstallRunTest = DemoInstallTest;

TEST_F(ReinstallRunTest, OneUninstallThroughTheEntryUndoesBothInstallsIntoTheSameFolder) {
  const Names before = machineNames(f_);
  SetupCase run("reinstall-run");
  run.copyDemoPackage();
  install(run, "answer OK\n");
  ASSERT_FALSE(HasFailure());

  // Every target exists now: each is overwritten; only the program and the root's key file are to
  // go with the second install's uninstall, the rest keeps what the first install decided.
  const std::vector<InstalledFile> files = installedFiles(f_);
  std::string answers;
  for (const InstalledFile& file : files) {
    const bool named = file.target == f_.program + "demo.exe" || file.target.ends_with(".key");
    answers += std::string("click Command1(0)\nanswer ") + (named ? "Yes" : "No") + "\n";
  }
  install(run, answers + "answer OK\n");
  ASSERT_FALSE(HasFailure());
  EXPECT_FALSE(pathExists(f_.program + "UnInstall.precedente.VLQUninstall"));
  // The first install's records come along: its group, its sub-folder and .txt's earlier type.
  const Lines records = logLines(log());
  for (const std::string& record : {"d" + f_.group + "\\", "d" + f_.program + "Esempi\\",
                                    "f" + f_.program + "Leggimi.txt", ".txt/" + kTextType})
    EXPECT_NE(std::find(records.begin(), records.end(), record), records.end()) << record;

  const std::optional<RegistryValue> uninstallString =
      registryValue(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString");
  ASSERT_TRUE(uninstallString);
  const SetupResult result =
      run.runCommand(uninstallString->data.c_str(), "answer Yes\nanswer OK\n");
  EXPECT_FALSE(result.timedOut) << result.dump();
  EXPECT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::Done)) << result.dump();

  EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, ".txt", ""), textValue(kTextType));
  for (const std::string& folder : {f_.program + "Esempi\\", f_.program, f_.group})
    EXPECT_FALSE(folderExists(folder)) << folder;
  EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));

  // What stays is what every uninstall leaves: Zapura.exe and the logs' file type, the copies
  // straight into the system, Windows and fonts folders, the file types of the associations (and
  // .vdm, which had none), the values of setup.r with their keys.
  const Names after = machineNames(f_);
  EXPECT_EQ(without(after, before),
            (Names{"file " + f_.windows + "Zapura.exe", "file " + f_.windows + "vlqdemo.ini",
                   "file " + f_.system + "vlqdemo.dll", "file " + f_.fonts + "VLQDemo.ttf",
                   "key HKEY_CLASSES_ROOT\\.VLQUninstall", "key HKEY_CLASSES_ROOT\\VLQUninstall",
                   "key HKEY_CLASSES_ROOT\\.vdm", "key HKEY_CLASSES_ROOT\\vdmfileA",
                   "key HKEY_CLASSES_ROOT\\txtfileA", "key HKEY_CURRENT_USER\\Software\\VLQ Demo",
                   "key HKEY_LOCAL_MACHINE\\Software\\VLQ Demo"}));
  EXPECT_EQ(without(before, after), Names{});
  // The list of logs, which the installs before this one may have made, knows neither log.
  for (const std::string& known : knownLogs())
    EXPECT_FALSE(equalsNoCase(known.substr(0, f_.program.size()), f_.program)) << known;
}

}  // namespace
}  // namespace vlq::e2e
