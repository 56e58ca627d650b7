#pragma once
// A Windows machine emulated in a host folder, for the native build of the programs and for the
// tests. The folder holds:
//
//   machine.ini    the settings (MachineSettings.h): drives, Windows and system folders, locale;
//   registry.reg   the registry, in regedit's format (RegFile.h), every change appended to it as
//                  it is made, written whole again from time to time (SharedRegistryFile.h);
//   registry.lock  the lock under which the programs of the machine use it;
//   shell.log      the documents opened and the restarts requested (SandboxShell.h);
//   drives/C/ ...  the drives' folders (as the settings map them).
//
// Opening a folder without settings makes a new machine there, laid out as an Italian Windows
// (ItalianLayout.h).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/Platform.h"
#include "platform/sandbox/LocaleFormat.h"
#include "platform/sandbox/MachineSettings.h"

namespace vlq::sandbox {

class SandboxFileSystem;
class SandboxRegistry;
class SandboxShell;
class SandboxSystem;

class SandboxMachine {
 public:
  static constexpr const char* kSettingsFile = "machine.ini";
  static constexpr const char* kRegistryFile = "registry.reg";

  // Opens the machine in folder (making a new one when it has no settings file) for the program
  // whose file has the Windows path programPath (C:\Pacchetto\setup.exe); its folder is the
  // program folder and the folder that relative paths start from. The program's file, when the
  // machine has it, is in use as a running image (see setProgramPath). Throws vlq::Error, having
  // written nothing, when the settings, the registry file or the program's path cannot be read.
  static std::unique_ptr<SandboxMachine> open(const std::filesystem::path& folder,
                                              const std::string& programPath);
  // Whether folder holds a machine (its settings file).
  static bool isMachine(const std::filesystem::path& folder);
  // The Windows path of a host file on the machine in folder, by the drives of its settings, or
  // of a new machine's for a folder that is no machine yet; nothing is read but the settings, and
  // nothing written. Throws vlq::Error saying why the file has none: it lies outside the drives,
  // or a name on its way is not code-page text or cannot be a Windows name.
  static std::string windowsPathIn(const std::filesystem::path& folder,
                                   const std::filesystem::path& hostFile);
  ~SandboxMachine();
  SandboxMachine(const SandboxMachine&) = delete;
  SandboxMachine& operator=(const SandboxMachine&) = delete;

  Platform& platform() { return platform_; }
  const std::filesystem::path& folder() const { return folder_; }
  const MachineSettings& settings() const { return settings_; }
  const LocaleFormat& locale() const { return locale_; }
  const SandboxShell& shell() const { return *shell_; }
  SandboxRegistry& registry() { return *registry_; }

  // Changes the running program, for a program that learns its Windows path after the opening.
  // Its file, when there is one, is in use as a running image for as long as it is the program.
  void setProgramPath(const std::string& programPath);

  // The host path of a Windows path of this machine, existing or not (for tests and tools).
  // Throws PlatformError as the file operations do, and for a device name, which has none.
  std::filesystem::path hostPath(const std::string& windowsPath) const;
  // The Windows path of a host path inside one of the drives, or none.
  std::optional<std::string> windowsPath(const std::filesystem::path& hostPath) const;

 private:
  SandboxMachine(std::filesystem::path folder, MachineSettings settings);
  // The settings in folder, or a new machine's.
  static MachineSettings settingsOf(const std::filesystem::path& folder);
  // Makes the folders of a new machine, its settings file and its Italian Windows.
  void layOut();

  std::filesystem::path folder_;
  MachineSettings settings_;
  LocaleFormat locale_;
  std::unique_ptr<SandboxRegistry> registry_;
  std::unique_ptr<SandboxFileSystem> fileSystem_;
  std::unique_ptr<SandboxSystem> system_;
  std::unique_ptr<SandboxShell> shell_;
  Platform platform_;
};

}  // namespace vlq::sandbox
