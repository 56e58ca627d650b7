// A silent round of vlq-pack try is compared with its walked twin: on machines whose run without a
// person leaves one file more than the wizard's run, the walked round passes and the silent round
// fails, naming the change that only it made.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Pack/try/PackTry.h"
#include "Pack/try/SandboxTryMachines.h"
#include "Pack/try/TryMachine.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;
using pack::Round;

// A sandbox machine on which a run of setup with a command line leaves a file of its own.
class SilentRunLeavesMore : public pack::TryMachine {
 public:
  explicit SilentRunLeavesMore(std::unique_ptr<pack::TryMachine> machine)
      : machine_(std::move(machine)) {}
  int runSetup(const std::vector<std::string>& arguments, const fs::path& script,
               const fs::path& transcript, const fs::path& screenshots) override {
    const int status = machine_->runSetup(arguments, script, transcript, screenshots);
    if (!arguments.empty())
      machine_->read()->platform().fileSystem.createTextFile("C:\\in piu.txt")->writeLine("x");
    return status;
  }
  int runUninstall(const sandbox::CommandLine& command, const fs::path& script,
                   const fs::path& transcript) override {
    return machine_->runUninstall(command, script, transcript);
  }
  std::unique_ptr<sandbox::SandboxMachine> read() override { return machine_->read(); }
  bool takesScreenshots() const override { return false; }

 private:
  std::unique_ptr<pack::TryMachine> machine_;
};

class SilentRunLeavesMoreMachines : public pack::TryMachines {
 public:
  std::unique_ptr<pack::TryMachine> make(const fs::path& folder, const fs::path& package) override {
    return std::make_unique<SilentRunLeavesMore>(machines_.make(folder, package));
  }

 private:
  pack::SandboxTryMachines machines_{VLQ_NATIVE_ZAPURA};
};

class SilentRoundTest : public HostProgramTest {};

TEST_F(SilentRoundTest, AChangeOnlyTheSilentRunMadeFailsItsRound) {
  const fs::path package = folder_ / "Demo";
  const Result built =
      runProgram("", VLQ_PACK,
                 {"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o", package.string(), "--sandbox"});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  SilentRunLeavesMoreMachines machines;
  std::ostringstream report;
  // The first install type, walked and then without a person.
  const auto plan = [](const PackageSettings& settings) {
    std::vector<Round> rounds{pack::roundsOf(settings).front()};
    rounds.push_back(rounds.front());
    rounds.back().silent = true;
    return rounds;
  };
  EXPECT_FALSE(pack::tryPackage(package, folder_ / "rounds", machines, report, plan));
  const std::string text = report.str();
  const std::size_t silent = text.find("== Round 2: install type \"Completa\", without a person");
  ASSERT_NE(silent, std::string::npos) << text;
  EXPECT_NE(text.rfind("\n  passed\n", silent), std::string::npos) << text;
  EXPECT_NE(
      text.find("\nFAILED: a change of this round only: + file C:\\in piu.txt  3 bytes", silent),
      std::string::npos)
      << text;
  EXPECT_EQ(text.find("of the wizard's round 1 only"), std::string::npos) << text;
  EXPECT_EQ(text.find("line of the uninstall log"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("  failed\n")) << text;
}

}  // namespace
}  // namespace vlq::test
