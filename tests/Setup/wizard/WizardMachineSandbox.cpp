// The wizard tests' machine in the native build: a new sandbox machine in a folder of its own
// under the host's temporary folder, removed with everything in it when the test ends. Its shell
// records the targets it is handed and the shortcuts it is asked for.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Setup/wizard/WizardMachine.h"
#include "platform/Errors.h"
#include "platform/Shell.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/HostFiles.h"

namespace vlq::test {

namespace {

// Records what it is asked; shortcuts are also made by the machine's own shell, so that the link
// files stand on the machine as after a real install.
class RecordingShell : public Shell {
 public:
  explicit RecordingShell(Shell& machineShell) : machineShell_(machineShell) {}

  std::vector<std::string> opened;
  std::vector<ShortcutRequest> shortcuts;
  bool refuses = false;

  void createShortcut(const std::string& folder, const std::string& name, const std::string& target,
                      const std::string& arguments) override {
    shortcuts.push_back({folder, name, target, arguments});
    machineShell_.createShortcut(folder, name, target, arguments);
  }
  void openDocument(const std::string& target) override {
    if (refuses) throw PlatformError(2, "the shell cannot open " + target);
    opened.push_back(target);
  }
  int restarts = 0;
  void restartWindows() override { ++restarts; }
  std::string shortcutTarget(const std::string& link) override {
    return machineShell_.shortcutTarget(link);
  }

 private:
  Shell& machineShell_;
};

class SandboxWizardMachine : public WizardMachine {
 public:
  SandboxWizardMachine()
      : folder_("vlq-wizard"), machine_(sandbox::SandboxMachine::open(folder_.path(), "")) {}

  Platform& platform() override { return platform_; }
  sandbox::SandboxMachine& sandboxMachine() override { return *machine_; }

  void setProgramFolder(const std::string& windowsFolder) override {
    const bool root = !windowsFolder.empty() && windowsFolder.back() == '\\';
    machine_->setProgramPath(windowsFolder + (root ? "" : "\\") + "setup.exe");
  }

  void writeFile(const std::string& windowsPath, const std::string& bytes) override {
    makeLevels(windowsPath.substr(0, windowsPath.rfind('\\')));
    std::ofstream file(machine_->hostPath(windowsPath), std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush()) throw Error("cannot write " + windowsPath);
  }

  void makeFolder(const std::string& windowsPath, uint32_t attributes) override {
    makeLevels(windowsPath);
    if (attributes != 0)
      platform().fileSystem.setAttributes(windowsPath, fileattr::Directory | attributes);
  }

  std::string snapshot() override {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.path()))
      entries.push_back(entry.path());
    std::sort(entries.begin(), entries.end());
    std::ostringstream out;
    for (const auto& path : entries) {
      out << std::filesystem::relative(path, folder_.path()).string();
      if (std::filesystem::is_regular_file(path)) {
        out << " [" << readHostFile(path) << "]";
      }
      out << '\n';
    }
    return out.str();
  }

  std::vector<std::string> openedDocuments() override { return shell_.opened; }
  std::vector<ShortcutRequest> shortcutsMade() override { return shell_.shortcuts; }
  void setShellRefuses(bool refuses) override { shell_.refuses = refuses; }
  int restartsRequested() override { return shell_.restarts; }

 private:
  // Creates each missing folder along a path (C:\A\B creates C:\A, then C:\A\B).
  void makeLevels(const std::string& windowsPath) {
    for (std::size_t at = windowsPath.find('\\', 3);; at = windowsPath.find('\\', at + 1)) {
      const std::string level = windowsPath.substr(0, at);
      if (level.size() > 3) {
        try {
          platform().fileSystem.createFolder(level);
        } catch (const PlatformError&) {
          // exists already
        }
      }
      if (at == std::string::npos) break;
    }
  }

  TemporaryFolder folder_;  // first: the machine in it is closed before it goes
  std::unique_ptr<sandbox::SandboxMachine> machine_;
  RecordingShell shell_{machine_->platform().shell};
  // The machine's platform with the recording shell in place of its own.
  Platform platform_{machine_->platform().registry, machine_->platform().fileSystem,
                     machine_->platform().system, shell_};
};

}  // namespace

std::unique_ptr<WizardMachine> newWizardMachine() {
  return std::make_unique<SandboxWizardMachine>();
}

}  // namespace vlq::test
