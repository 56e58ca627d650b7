// The native build's test machine: a new sandbox machine in a folder of its own under the host's
// temporary folder, removed with everything in it when the test ends.

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/ShellLinkFile.h"
#include "support/TestMachine.h"

namespace vlq::test {

namespace {

std::filesystem::path newFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vlq-machine-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw Error("cannot make a folder for the test machine");
  return pattern;
}

class SandboxTestMachine : public TestMachine {
 public:
  static constexpr const char* kProgram = "C:\\VLQTest\\test.exe";

  SandboxTestMachine()
      : folder_(newFolder()), machine_(sandbox::SandboxMachine::open(folder_, kProgram)) {
    FileSystem& fs = machine_->platform().fileSystem;
    fs.createFolder("C:\\VLQTest");
    fs.createFolder("C:\\Scratch");
    // The program's image, which then runs.
    fs.createTextFile(kProgram);
    machine_->setProgramPath(kProgram);
  }
  ~SandboxTestMachine() override {
    machine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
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
  std::filesystem::path folder_;
  std::unique_ptr<sandbox::SandboxMachine> machine_;
};

}  // namespace

std::unique_ptr<TestMachine> newTestMachine() {
  return std::make_unique<SandboxTestMachine>();
}

}  // namespace vlq::test
