// The native build's test machine: a new sandbox machine in a folder of its own under the host's
// temporary folder, removed with everything in it when the test ends.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/ShellLinkFile.h"
#include "support/HostFiles.h"
#include "support/TestMachine.h"

namespace vlq::test {

namespace {

class SandboxTestMachine : public TestMachine {
 public:
  static constexpr const char* kProgram = "C:\\VLQTest\\test.exe";

  SandboxTestMachine()
      : folder_("vlq-machine"), machine_(sandbox::SandboxMachine::open(folder_.path(), kProgram)) {
    FileSystem& fs = machine_->platform().fileSystem;
    fs.createFolder("C:\\VLQTest");
    fs.createFolder("C:\\Scratch");
    // The program's image, which then runs.
    fs.createTextFile(kProgram);
    machine_->setProgramPath(kProgram);
  }

  Platform& platform() override { return machine_->platform(); }
  std::string scratchFolder() override { return "C:\\Scratch\\"; }
  std::string scratchKey() override { return "Software\\VLQTest"; }
  std::string scratchGroup() override { return "VLQTest"; }
  std::string programFile() override { return kProgram; }
  ShortcutContent readShortcut(const std::string& path) override {
    const sandbox::ShellLinkContent link =
        sandbox::readShellLink(platform().fileSystem.readFile(path));
    return {link.target, link.arguments, link.workingFolder, link.iconLocation};
  }

 private:
  TemporaryFolder folder_;  // first: the machine in it is closed before it goes
  std::unique_ptr<sandbox::SandboxMachine> machine_;
};

}  // namespace

std::unique_ptr<TestMachine> newTestMachine() {
  return std::make_unique<SandboxTestMachine>();
}

}  // namespace vlq::test
