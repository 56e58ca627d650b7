// The uninstaller's stages: its copy in the Windows folder with the file type of uninstall logs
// (shared by every installed program, never logged), then the uninstall shortcut in the group,
// the program's entry in the system's list of uninstallable programs, each after its record.

#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"

namespace vlq {

void installUninstaller(InstallRun& run) {
  Platform& platform = run.platform();
  Registry& registry = platform.registry;
  const SetupState& s = run.state();
  constexpr RegKey root = regroot::ClassesRoot;
  const std::string uninstaller = s.WindowsDir + kUninstallerFileName;

  skipStep([&] {
    platform.fileSystem.copyFile(s.PackageDir + "Un.e", uninstaller,
                                 {.targetExists = std::nullopt, .writable = true});
  });
  CreateRegistryKey(registry, ".VLQUninstall", root);
  SetRegistryValue(registry, root, ".VLQUninstall", "", "VLQUninstall", regtype::Sz);
  // The type key and its Shell key come into being as parents of the keys created here.
  CreateRegistryKey(registry, "VLQUninstall\\DefaultIcon", root);
  SetRegistryValue(registry, root, "VLQUninstall\\DefaultIcon", "", uninstaller + ",0",
                   regtype::Sz);
  CreateRegistryKey(registry, "VLQUninstall\\Shell\\Disinstalla\\command", root);
  SetRegistryValue(registry, root, "VLQUninstall", "", "Informazioni Sull'Installazione",
                   regtype::Sz);
  SetRegistryValue(registry, root, "VLQUninstall\\Shell", "", "Disinstalla", regtype::Sz);
  SetRegistryValue(registry, root, "VLQUninstall\\Shell\\Disinstalla\\command", "",
                   uninstaller + " %1", regtype::Sz);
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
  // Without a Programs folder the shortcut would lie where its record does not say.
  if (!run.ProgramsPath->empty() && skipStep([&] {
        run.log.appendFile(
            shortcutPath(groupFolderPath(*run.ProgramsPath, groupName), shortcutName));
      }))
    skipStep([&] { platform.shell.createShortcut(groupName, shortcutName, logPath, ""); });

  const std::string key = std::string(kUninstallListKey) + "\\" + settings.ProgramName;
  constexpr RegKey root = regroot::LocalMachine;
  if (!skipStep([&] { run.log.appendRegistryKey(key + "\\"); })) return;
  CreateRegistryKey(registry, key, root);
  SetRegistryValue(registry, root, key, "UninstallString",
                   s.WindowsDir + kUninstallerFileName + " " + logPath, regtype::Sz);
  SetRegistryValue(registry, root, key, "DisplayName",
                   settings.ProgramName + " " + settings.ProgramVersion, regtype::Sz);
}

}  // namespace vlq
