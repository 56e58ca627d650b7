// The uninstaller's stages: its copy in the Windows folder with the file type of uninstall logs
// (shared by every installed program, never logged), then the uninstall shortcut in the group,
// the program's entry in the system's list of uninstallable programs, each after its record. The
// copy is written whole beside its place and then put there, so that no kill leaves a torn
// Zapura.exe; the file type and the entry name Zapura.exe only when it lies there whole (an
// earlier copy that the failed one left in place will do). Whatever is not made is named among
// what the run could not make.
//
// The entry holds, beside the command that uninstalls and the name: the version, the icon (the
// first program the package's shortcuts start, else the uninstaller), the program folder, the size
// of the files copied (in KiB, rounded up), no Modify and no Repair button, and the command that
// uninstalls without a person (/S before the log's path). The log names the key alone, which the
// uninstall removes with all its values.

#include <algorithm>
#include <cstdint>
#include <string>

#include "Setup/InstallCollaborators.h"
#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"
#include "common/RunLog.h"

namespace vlq {

namespace {

// The name of a registry key for the run's last message.
std::string keyName(RegKey root, const std::string& subKey) {
  return std::string(root == regroot::ClassesRoot ? "HKEY_CLASSES_ROOT\\"
                                                  : "HKEY_LOCAL_MACHINE\\") +
         subKey;
}

}  // namespace

void installUninstaller(InstallRun& run) {
  Platform& platform = run.platform();
  Registry& registry = platform.registry;
  const SetupState& s = run.state();
  constexpr RegKey root = regroot::ClassesRoot;
  const std::string uninstaller = s.WindowsDir + kUninstallerFileName;

  if (!skipStep([&] {
        platform.fileSystem.copyFile(
            s.PackageDir + "Un.e", uninstaller,
            {.targetExists = std::nullopt, .writable = true, .placeWhole = true});
      })) {
    run.missing(uninstaller);
    // A copy placed whole leaves the file there as it was: an earlier one, whole, or none.
    bool there = false;
    skipStep([&] { there = platform.fileSystem.probeRead(uninstaller); });
    run.UninstallerInPlace = there;
    if (!there) return;
  } else {
    run.program.runLog().line("Programma di disinstallazione: " + uninstaller);
  }
  const auto made = [&](const std::string& subKey, uint32_t code) {
    if (code != 0) run.missing(keyName(root, subKey));
  };
  made(".VLQUninstall", CreateRegistryKey(registry, ".VLQUninstall", root));
  made(".VLQUninstall",
       SetRegistryValue(registry, root, ".VLQUninstall", "", "VLQUninstall", regtype::Sz));
  // The type key and its Shell key come into being as parents of the keys created here.
  made("VLQUninstall\\DefaultIcon", CreateRegistryKey(registry, "VLQUninstall\\DefaultIcon", root));
  made("VLQUninstall\\DefaultIcon", SetRegistryValue(registry, root, "VLQUninstall\\DefaultIcon",
                                                     "", uninstaller + ",0", regtype::Sz));
  made("VLQUninstall\\Shell\\Disinstalla\\command",
       CreateRegistryKey(registry, "VLQUninstall\\Shell\\Disinstalla\\command", root));
  made("VLQUninstall", SetRegistryValue(registry, root, "VLQUninstall", "",
                                        "Informazioni Sull'Installazione", regtype::Sz));
  made("VLQUninstall\\Shell",
       SetRegistryValue(registry, root, "VLQUninstall\\Shell", "", "Disinstalla", regtype::Sz));
  made("VLQUninstall\\Shell\\Disinstalla\\command",
       SetRegistryValue(registry, root, "VLQUninstall\\Shell\\Disinstalla\\command", "",
                        uninstaller + " %1", regtype::Sz));
}

void registerUninstall(InstallRun& run) {
  Platform& platform = run.platform();
  Registry& registry = platform.registry;
  const SetupState& s = run.state();
  const PackageSettings& settings = s.PackageSettings;
  const std::string& groupName = run.choices().groupName();
  const std::string logPath = run.programFolder() + UninstallLog::kFileName;
  const std::string shortcutName = "UnInstall " + settings.ProgramName;

  // Each record comes before its object: the shortcut, then the program's entry in the list.
  if (!run.ProgramsPath) run.ProgramsPath = ShellFolderPath(registry, "Programs");
  // Without a Programs folder the shortcut would lie where its record does not say: none.
  const bool placed = !run.ProgramsPath->empty();
  const std::string link =
      placed ? shortcutPath(groupFolderPath(*run.ProgramsPath, groupName), shortcutName)
             : shortcutName + ".lnk";
  if (!placed || !skipStep([&] { run.log.appendFile(link); }) ||
      !skipStep([&] { platform.shell.createShortcut(groupName, shortcutName, logPath, ""); }))
    run.missing(link);
  else
    run.program.runLog().line("Collegamento: " + link);

  const std::string key = std::string(kUninstallListKey) + "\\" + settings.ProgramName;
  constexpr RegKey root = regroot::LocalMachine;
  // An entry would name a program that is not there: none, and no record of it.
  if (!run.UninstallerInPlace || !skipStep([&] { run.log.appendRegistryKey(key + "\\"); })) {
    run.missing(keyName(root, key));
    return;
  }
  const std::string uninstaller = s.WindowsDir + kUninstallerFileName;
  // A size beyond the value's range is given as the largest it holds.
  const std::uint64_t kib = (run.CopiedBytes + 1023) / 1024;
  const auto size = static_cast<std::int32_t>(std::min<std::uint64_t>(kib, INT32_MAX));
  const struct {
    const char* name;
    TextOrNumber value;
    uint32_t type;
  } values[] = {
      {"UninstallString", uninstaller + " " + logPath, regtype::Sz},
      {"DisplayName", settings.ProgramName + " " + settings.ProgramVersion, regtype::Sz},
      {"DisplayVersion", settings.ProgramVersion, regtype::Sz},
      {"DisplayIcon", run.FirstProgram.value_or(uninstaller), regtype::Sz},
      {"InstallLocation", run.programFolder(), regtype::Sz},
      {"EstimatedSize", size, regtype::Dword},
      {"NoModify", 1, regtype::Dword},
      {"NoRepair", 1, regtype::Dword},
      {"QuietUninstallString", uninstaller + " /S " + logPath, regtype::Sz},
  };
  uint32_t failed = CreateRegistryKey(registry, key, root);
  for (const auto& [name, value, type] : values)
    failed |= SetRegistryValue(registry, root, key, name, value, type);
  if (failed != 0)
    run.missing(keyName(root, key));
  else
    run.program.runLog().line("Voce nell'elenco dei programmi: " + keyName(root, key));
}

}  // namespace vlq
