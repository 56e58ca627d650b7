// The native setup killed (SIGKILL) at random instants of a large install, then the native zapura
// started as a user would start it: the machine keeps only what an uninterrupted install and
// uninstall leave. VLQ_KILL_INSTANTS sets how many instants (3 by default), VLQ_KILL_SEED the
// seed of the random instants (printed by every run, to repeat one).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "Setup/install/InstallTestRun.h"
#include "faults/NativeMachine.h"
#include "faults/Replay.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::test {
namespace {

using Clock = std::chrono::steady_clock;
using sandbox::MachineSnapshot;
using Lines = std::vector<std::string>;

// Many small files in the program folder and a sub-folder, a few large ones, and many setup.r
// values, so that a kill can come in a copy, between a record and its object, or in the registry.
InstallPackage largePackage() {
  constexpr int kSmallFiles = 1500, kLargeFiles = 3, kValues = 200;
  constexpr std::size_t kLargeBytes = 8u << 20;
  InstallPackage package;
  int number = 0;
  for (; number < kSmallFiles; ++number)
    package.addFile(number, "file" + std::to_string(number) + ".txt",
                    number % 2 ? "p\\" : "p\\Dati\\", 6, "contenuto " + std::to_string(number));
  for (int large = 0; large < kLargeFiles; ++large, ++number)
    package.addFile(number, "grande" + std::to_string(large) + ".bin", "p\\", 6,
                    std::string(kLargeBytes, static_cast<char>('a' + large)));
  for (int value = 0; value < kValues; ++value)
    package.files["setup.r"] += "1,\"Software\\VLQ Prova\\Valori\",\"Valore" +
                                std::to_string(value) + "\",\"" + std::to_string(value) +
                                "\",0\r\n";
  package.settings.FileCount = std::to_string(number);
  package.settings.RegistryEntryCount = std::to_string(kValues);
  return package;
}

std::map<std::string, std::string> packageFiles(const InstallPackage& package) {
  std::map<std::string, std::string> files = package.files;
  files["setup.in1"] = package.settings.file();
  return files;
}

long environmentNumber(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtol(text, nullptr, 10) : fallback;
}

const std::string kLog = std::string(kProgramFolder) + "UnInstall.VLQUninstall";

TEST(Kill, AKilledInstallLeavesOnlyTheRulesLeftoversAfterTheUninstall) {
  const InstallPackage package = largePackage();
  const std::string script = walkToInstall(package.settings) + "answer OK\n";

  // The uninterrupted install and uninstall: what the rules leave, and how long the install takes.
  NativeMachine clean(packageFiles(package), kPackageDir);
  const MachineSnapshot cleanBefore = clean.snapshot();
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(clean.runSetup(script).code, 0);
  auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const std::optional<NativeMachine::Outcome> cleanUninstall =
      clean.uninstall(kLog, replayAnswers({}));
  ASSERT_TRUE(cleanUninstall && cleanUninstall->code == 0);
  const Lines leftovers = compareSnapshots(cleanBefore, clean.snapshot());

  const long instants = environmentNumber("VLQ_KILL_INSTANTS", 3);
  const auto seed =
      static_cast<uint32_t>(environmentNumber("VLQ_KILL_SEED", std::random_device{}()));
  std::mt19937 random(seed);
  std::cout << "install of " << duration.count() / 1000 << " ms, " << instants
            << " instants, VLQ_KILL_SEED=" << seed << "\n";
  for (long i = 0; i < instants; ++i) {
    const std::chrono::microseconds at(
        std::uniform_int_distribution<long>(0, duration.count())(random));
    NativeMachine machine(packageFiles(package), kPackageDir);
    const MachineSnapshot before = machine.snapshot();
    const NativeMachine::Outcome setup = machine.runSetup(script, at);
    // A run that ended before its instant shows the install to be shorter than the first one
    // (on a cold cache) took: later instants fall within it.
    if (!setup.killed) duration = std::min(duration, at);
    const PassedOver passed =
        passedOver(*sandbox::SandboxMachine::open(machine.folder(), ""), kLog);
    const std::optional<NativeMachine::Outcome> uninstall =
        machine.uninstall(kLog, replayAnswers(passed));
    const Lines left = changesBeyond(before, machine.snapshot(), leftovers, passed);
    std::cout << "kill at " << at.count() / 1000
              << " ms: " << (setup.killed ? "killed" : "ended with " + std::to_string(setup.code))
              << ", "
              << (uninstall ? "zapura ended with " + std::to_string(uninstall->code)
                            : "nothing to replay")
              << ", " << left.size() << " changes beyond the rules' leftovers\n";
    for (const std::string& change : left) std::cout << "  " << change << "\n";
    EXPECT_TRUE(left.empty()) << "killed at " << at.count() << " us (VLQ_KILL_SEED=" << seed << ")";
  }
}

}  // namespace
}  // namespace vlq::test
