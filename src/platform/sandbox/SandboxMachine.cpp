#include "platform/sandbox/SandboxMachine.h"

#include "platform/Errors.h"
#include "platform/sandbox/ItalianLayout.h"
#include "platform/sandbox/SandboxFileSystem.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/SandboxShell.h"
#include "platform/sandbox/SandboxSystem.h"

namespace vlq::sandbox {

namespace {

std::vector<Drive> drivesOf(const std::filesystem::path& folder, const MachineSettings& settings) {
  std::vector<Drive> drives;
  for (const DriveSetting& setting : settings.drives) {
    Drive drive{setting.letter, std::nullopt};
    if (setting.folder) drive.folder = folder / *setting.folder;
    drives.push_back(drive);
  }
  return drives;
}

}  // namespace

SandboxMachine::SandboxMachine(std::filesystem::path folder, MachineSettings settings)
    : folder_(std::move(folder)),
      settings_(std::move(settings)),
      locale_(settings_.shortDateFormat, settings_.timeFormat, settings_.thousandsSeparator),
      registry_(std::make_unique<SandboxRegistry>(folder_ / kRegistryFile)),
      fileSystem_(std::make_unique<SandboxFileSystem>(PathResolver(drivesOf(folder_, settings_)))),
      system_(std::make_unique<SandboxSystem>(settings_.windowsFolder, settings_.systemFolder, "",
                                              locale_)),
      shell_(std::make_unique<SandboxShell>(folder_ / SandboxShell::kLogFile, *registry_,
                                            *fileSystem_)),
      platform_{*registry_, *fileSystem_, *system_, *shell_} {}

SandboxMachine::~SandboxMachine() = default;

std::unique_ptr<SandboxMachine> SandboxMachine::open(const std::filesystem::path& folder,
                                                     const std::string& programPath) {
  const std::filesystem::path settingsFile = folder / kSettingsFile;
  std::error_code error;
  const bool isNew = !std::filesystem::exists(settingsFile, error);
  MachineSettings settings;
  if (isNew) {
    std::filesystem::create_directories(folder, error);
    if (error)
      throw Error("cannot make the machine folder " + folder.string() + ": " + error.message());
    settings = MachineSettings::italian();
    for (const DriveSetting& drive : settings.drives) {
      if (!drive.folder) continue;
      std::filesystem::create_directories(folder / *drive.folder, error);
      if (error) throw Error("cannot make the drive folder: " + error.message());
    }
    settings.write(settingsFile);
  } else {
    settings = MachineSettings::read(settingsFile);
  }

  std::unique_ptr<SandboxMachine> machine(new SandboxMachine(folder, std::move(settings)));
  if (isNew) {
    machine->fileSystem_->setCurrentFolder(WindowsPath{});
    layOutItalianWindows(machine->platform_, machine->settings_.windowsFolder,
                         machine->settings_.systemFolder);
  }
  machine->setProgramPath(programPath);
  return machine;
}

void SandboxMachine::setProgramPath(const std::string& programPath) {
  if (programPath.empty()) {
    fileSystem_->setCurrentFolder(WindowsPath{});
    system_->setProgramFolder("");
    return;
  }
  const WindowsPath program = WindowsPath::parse(programPath, WindowsPath{});
  const WindowsPath folder = program.parent();
  fileSystem_->setCurrentFolder(folder);
  system_->setProgramFolder(folder.text());
}

std::filesystem::path SandboxMachine::hostPath(const std::string& windowsPath) const {
  return fileSystem_->resolve(windowsPath).host;
}

std::optional<std::string> SandboxMachine::windowsPath(
    const std::filesystem::path& hostPath) const {
  const auto path = fileSystem_->resolver().windowsPathOf(hostPath);
  if (!path) return std::nullopt;
  return path->text();
}

}  // namespace vlq::sandbox
