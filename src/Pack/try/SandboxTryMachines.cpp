#include "Pack/try/SandboxTryMachines.h"

#include "platform/Ansi.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;

// A sandbox machine in its folder; the package's copy lies in drives/C/Temp/<name>/.
class SandboxTryMachine : public TryMachine {
 public:
  SandboxTryMachine(fs::path folder, fs::path setup, fs::path zapura)
      : folder_(std::move(folder)), setup_(std::move(setup)), zapura_(std::move(zapura)) {}

  int runSetup(const std::vector<std::string>& arguments, const fs::path& script,
               const fs::path& transcript, const fs::path&) override {
    return sandbox::runNativeProgram(setup_, folder_, arguments, script, transcript);
  }
  int runUninstall(const sandbox::CommandLine& command, const fs::path& script,
                   const fs::path& transcript) override {
    return sandbox::runNativeProgram(zapura_, folder_, {ansiToUtf8(command.arguments)}, script,
                                     transcript);
  }
  std::unique_ptr<sandbox::SandboxMachine> read() override {
    return sandbox::SandboxMachine::open(folder_, "");
  }
  bool takesScreenshots() const override { return false; }

 private:
  fs::path folder_, setup_, zapura_;
};

}  // namespace

std::unique_ptr<TryMachine> SandboxTryMachines::make(const fs::path& folder,
                                                     const fs::path& package) {
  fs::remove_all(folder);
  const fs::path copy = folder / "drives" / "C" / "Temp" / package.filename();
  fs::create_directories(copy);
  fs::copy(package, copy, fs::copy_options::recursive);
  return std::make_unique<SandboxTryMachine>(folder, copy / "setup", zapura_);
}

}  // namespace vlq::pack
