// The native setup killed (SIGKILL) at random instants of a large install, then the uninstall
// started as a user would start it (through the entry's UninstallString, else by opening the log;
// once more when it could not remove everything): the machine keeps only what an uninterrupted
// install and uninstall leave. A log cut short is one of the machine's, so nothing it names stays;
// no Zapura.exe is ever torn, no entry names a missing one, and a run that ended by itself ended
// truthfully. VLQ_KILL_INSTANTS sets how many instants (3 by default), VLQ_KILL_SEED the
// seed of the random instants (printed by every run, to repeat one).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "Setup/install/InstallTestRun.h"
#include "faults/DemoRules.h"
#include "faults/NativeMachine.h"
#include "faults/Replay.h"
#include "platform/ExitCodes.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::test {
namespace {

using Clock = std::chrono::steady_clock;
using sandbox::MachineSnapshot;
using Lines = std::vector<std::string>;

// Many small files in the program folder and a sub-folder, a few large ones, files in the system
// folder (straight in it and under Sotto), a shortcut in the group, the association of .txt, many
// setup.r values and a real-size uninstaller (the native zapura's bytes as Un.e), so that a kill
// can come in a copy, between a record and its object, in the registry or in the copy of
// Zapura.exe.
InstallPackage largePackage() {
  constexpr int kSmallFiles = 1500, kLargeFiles = 3, kSystemFiles = 20, kValues = 200;
  constexpr std::size_t kLargeBytes = 8u << 20;
  InstallPackage package;
  std::ifstream zapura(VLQ_ZAPURA_PROGRAM, std::ios::binary);
  package.files["Un.e"] = std::string{std::istreambuf_iterator<char>(zapura), {}};
  int number = 0;
  for (; number < kSmallFiles; ++number)
    package.addFile(number, "file" + std::to_string(number) + ".txt",
                    number % 2 ? "p\\" : "p\\Dati\\", 6, "contenuto " + std::to_string(number));
  for (int large = 0; large < kLargeFiles; ++large, ++number)
    package.addFile(number, "grande" + std::to_string(large) + ".bin", "p\\", 6,
                    std::string(kLargeBytes, static_cast<char>('a' + large)));
  for (int system = 0; system < kSystemFiles; ++system, ++number)
    package.addFile(number, "sistema" + std::to_string(system) + ".dll",
                    system % 2 ? "s\\" : "s\\Sotto\\", 6, "libreria " + std::to_string(system));
  package.files["Setup.l"] = "0,\"Contenuto\",\"\",\"\"\r\n";
  package.files["setup.es"] =
      "0,\".txt\",\"Documento di testo\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  for (int value = 0; value < kValues; ++value)
    package.files["setup.r"] += "1,\"Software\\VLQ Prova\\Valori\",\"Valore" +
                                std::to_string(value) + "\",\"" + std::to_string(value) +
                                "\",0\r\n";
  package.settings.FileCount = std::to_string(number);
  package.settings.ShortcutCount = "1";
  package.settings.ExtensionCount = "1";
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

// What a change left beyond the rules is about, for the tally of the kills: the system folder's
// files and folders, the group's folder, the association of .txt, or anything else.
std::string kindOf(const std::string& change) {
  const std::string entry = change.substr(2, change.find("  ") - 2);
  if (entry.find("C:\\WINDOWS\\SYSTEM\\") != std::string::npos) return "the system folder's files";
  if (entry.find(kProgramsFolder) != std::string::npos) return "the group";
  if (entry.find("Classes\\.txt") != std::string::npos) return "the association of .txt";
  return "other";
}

TEST(Kill, AKilledInstallLeavesOnlyTheRulesLeftoversAfterTheUninstall) {
  const InstallPackage package = largePackage();
  ASSERT_GT(package.files.at("Un.e").size(), 1u << 20);
  const std::string script = walkToInstall(package.settings) + "answer OK\n";

  // The uninterrupted install and uninstall: what the rules leave, what the install makes, and
  // how long the install takes.
  NativeMachine clean(packageFiles(package), kPackageDir);
  const MachineSnapshot cleanBefore = clean.snapshot();
  const Clock::time_point start = Clock::now();
  ASSERT_EQ(clean.runSetup(script).code, 0);
  auto duration = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  const Lines installed = compareSnapshots(cleanBefore, clean.snapshot());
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
  std::map<std::string, int> leftBy;  // the instants that left changes of a kind
  for (long i = 0; i < instants; ++i) {
    const std::chrono::microseconds at(
        std::uniform_int_distribution<long>(0, duration.count())(random));
    SCOPED_TRACE("killed at " + std::to_string(at.count()) +
                 " us (VLQ_KILL_SEED=" + std::to_string(seed) + ")");
    NativeMachine machine(packageFiles(package), kPackageDir);
    const MachineSnapshot before = machine.snapshot();
    const NativeMachine::Outcome setup = machine.runSetup(script, at);
    // A run that ended before its instant shows the install to be shorter than the first one
    // (on a cold cache) took: later instants fall within it.
    if (!setup.killed) {
      duration = std::min(duration, at);
      EXPECT_EQ(wrongEnd(setup.code, setup.transcript,
                         missingAfter(installed, before, machine.snapshot())),
                "");
    }
    PassedOver passed;
    {
      const auto read = sandbox::SandboxMachine::open(machine.folder(), "");
      EXPECT_EQ(uninstallerProblems(*read, package.files.at("Un.e")), "");
      passed = passedOver(*read, kLog);
    }
    // The uninstall as a user starts it, and once more when it could not remove everything.
    std::optional<NativeMachine::Outcome> uninstall =
        machine.uninstall(kLog, replayAnswers(passed));
    if (uninstall && uninstall->code == exitcode::DoneWithFailures)
      uninstall = machine.uninstall(kLog, replayAnswers(passed));
    const Lines left = changesBeyond(before, machine.snapshot(), leftovers, passed);
    std::cout << "kill at " << at.count() / 1000
              << " ms: " << (setup.killed ? "killed" : "ended with " + std::to_string(setup.code))
              << ", "
              << (uninstall ? "zapura ended with " + std::to_string(uninstall->code)
                            : "nothing to replay")
              << ", " << left.size() << " changes beyond the rules' leftovers\n";
    std::set<std::string> kinds;
    for (const std::string& change : left) {
      std::cout << "  " << change << "\n";
      kinds.insert(kindOf(change));
    }
    for (const std::string& kind : kinds) ++leftBy[kind];
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(!uninstall || uninstall->code == 0 || passed.refused) << uninstall->transcript;
  }
  for (const auto& [kind, count] : leftBy)
    std::cout << count << " of " << instants << " instants left " << kind << "\n";
}

}  // namespace
}  // namespace vlq::test
