/*
 * Puts together an emulated Windows machine over a host folder. The settings supply the drives,
 * the locale and the system folders; a registry, a file system, a system and a shell object are
 * built from them and exposed to programs through one Platform. Opening builds these objects
 * first, then sets the running program, and only for a folder without a settings file lays out the
 * machine on disk. The static path lookup needs no machine object, just a resolver built from the
 * settings, while the member lookups use the resolver of the open file system.
 */
#include "platform/sandbox/SandboxMachine.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/ItalianLayout.h"
#include "platform/sandbox/PathResolver.h"
#include "platform/sandbox/SandboxFileSystem.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/SandboxShell.h"
#include "platform/sandbox/SandboxSystem.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::sandbox {

namespace {

// A drive set without a folder keeps its letter and gets no host folder. The join follows
// std::filesystem: "drives/C" under /m gives /m/drives/C, while an absolute setting replaces the
// machine folder altogether.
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

// The members are initialised in the order the class declares them. Both parameters are moved from
// at the start, so later initialisers must read folder_ and settings_; the shell and the platform
// take references to objects that must already exist.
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

// Defined here because the header only forward-declares the classes that the unique_ptr members
// must delete.
SandboxMachine::~SandboxMachine() = default;

// An error while looking counts as no settings file, since this overload of exists returns false
// instead of throwing.
bool SandboxMachine::isMachine(const std::filesystem::path& folder) {
  std::error_code ignored;
  return std::filesystem::exists(folder / kSettingsFile, ignored);
}

MachineSettings SandboxMachine::settingsOf(const std::filesystem::path& folder) {
  return isMachine(folder) ? MachineSettings::read(folder / kSettingsFile)
                           : MachineSettings::italian();
}

std::string SandboxMachine::windowsPathIn(const std::filesystem::path& folder,
                                          const std::filesystem::path& hostFile) {
  const PathResolver resolver(drivesOf(folder, settingsOf(folder)));
  if (const auto path = resolver.windowsPathOf(hostFile)) return path->text();
  // From here on the call can only throw: the drives are walked again to find which reason to
  // give.
  const std::filesystem::path file = hostFile.lexically_normal();
  for (const Drive& drive : resolver.drives()) {
    if (!drive.folder) continue;
    const auto relative = file.lexically_relative(drive.folder->lexically_normal());
    // For a drive at /m/drives/C, the file /m/drives/D/x comes out as ../D/x, so it lies outside
    // that drive and the next one is tried.
    if (relative.empty() || *relative.begin() == "..") continue;
    for (const auto& part : relative) {
      const auto name = utf8ToAnsi(part.string());
      if (!name)
        throw Error("the name \"" + part.string() + "\" on the way to " + file.string() +
                    " is not code-page text, so the machine cannot see it");
      if (!std::all_of(name->begin(), name->end(), isValidNameCharacter))
        throw Error("the name \"" + part.string() + "\" on the way to " + file.string() +
                    " holds a character that Windows names cannot hold");
    }
    throw Error(file.string() + " has no Windows path on the machine " + folder.string());
  }
  throw Error(file.string() + " lies outside the drives of the machine " + folder.string());
}

std::unique_ptr<SandboxMachine> SandboxMachine::open(const std::filesystem::path& folder,
                                                     const std::string& programPath) {
  // Whatever can refuse the machine (its settings, its registry file, the program's path) is
  // checked before anything is written.
  const bool isNew = !isMachine(folder);
  // The constructor is private, so make_unique could not call it.
  std::unique_ptr<SandboxMachine> machine(new SandboxMachine(folder, settingsOf(folder)));
  machine->setProgramPath(programPath);
  if (isNew) machine->layOut();
  return machine;
}

void SandboxMachine::layOut() {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error)
    throw Error("cannot make the machine folder " + folder_.string() + ": " + error.message());
  for (const DriveSetting& drive : settings_.drives) {
    if (!drive.folder) continue;
    std::filesystem::create_directories(folder_ / *drive.folder, error);
    if (error) throw Error("cannot make the drive folder: " + error.message());
  }
  settings_.write(folder_ / kSettingsFile);
  layOutItalianWindows(platform_, settings_.windowsFolder, settings_.systemFolder);
  // A new machine's registry file holds its keys as sections of its own, no changes appended.
  registry_->save();
}

// Folder, program folder and image change together: C:\Pacchetto\setup.exe makes C:\Pacchetto the
// folder for both objects. An empty path clears all three.
void SandboxMachine::setProgramPath(const std::string& programPath) {
  if (programPath.empty()) {
    fileSystem_->setCurrentFolder(WindowsPath{});
    system_->setProgramFolder("");
    fileSystem_->setProgramImage("");
    return;
  }
  // Parsed before anything is set, so a path that throws leaves the previous program in place. The
  // empty base keeps the previous program's folder out of the result.
  const WindowsPath program = WindowsPath::parse(programPath, WindowsPath{});
  const WindowsPath folder = program.parent();
  fileSystem_->setCurrentFolder(folder);
  system_->setProgramFolder(folder.text());
  fileSystem_->setProgramImage(program.text());
}

std::filesystem::path SandboxMachine::hostPath(const std::string& windowsPath) const {
  const PathResolver::Resolved resolved = fileSystem_->resolve(windowsPath);
  // Resolving a device name does not throw by itself, so it is turned away here.
  if (resolved.kind == PathResolver::Kind::Device)
    throw PlatformError(winerr::AccessDenied, "a device has no host path: " + windowsPath);
  return resolved.host;
}

std::optional<std::string> SandboxMachine::windowsPath(
    const std::filesystem::path& hostPath) const {
  const auto path = fileSystem_->resolver().windowsPathOf(hostPath);
  if (!path) return std::nullopt;
  return path->text();
}

}  // namespace vlq::sandbox
