// The demo install with one failing call of the machine, for every call of the install run in
// turn: the file system, the registry or the shell fails as Windows would (a full disk for what
// writes, access denied for the rest). Every run ends as the error modes say and tells the truth:
// the completion message and exit 0 only when the machine holds all that the uninterrupted install
// makes, else the incomplete message naming what is missing and exit 7, or the fatal message and
// exit 5 when the log cannot be written. The uninstaller, started as a user would start it (once
// more when it could not remove everything), leaves only what an uninterrupted install and
// uninstall leave.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "Setup/wizard/SetupTestRun.h"
#include "Uninstall/UninstallProgram.h"
#include "faults/DemoRules.h"
#include "faults/Replay.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/ExitCodes.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/FaultyPlatform.h"

namespace vlq::test {
namespace {

using sandbox::MachineSnapshot;

// One faulted run: what it did, and what the machine holds after the uninstall beyond the rules'
// leftovers. calls is the number of calls the install run made.
struct FaultedRun {
  long calls = 0;
  std::string failed;  // the call that failed, empty when none did
  std::string problems;
};

FaultedRun runWithFault(const std::vector<std::string>& operations, long failAt) {
  const DemoRules& rules = demoRules();
  PackageFiles none;
  none.settings = none.description = none.contract = std::nullopt;
  SetupTestRun run(none);
  run.machine().makeFolder(kPackageDir);
  for (const auto& [name, bytes] : rules.demo.package)
    run.machine().writeFile(kPackageDir + name, bytes);
  sandbox::SandboxMachine& machine = run.machine().sandboxMachine();
  const MachineSnapshot before = MachineSnapshot::take(machine);

  // Armed from the install run on: the wizard's own reading of the package is not the install.
  NthCallFault fault(failAt, operations, [&] { return run.state().CurrentPage >= 7; });
  FaultyPlatform faulty(run.machine().platform(), fault.fault());
  run.usePlatform(faulty.platform());
  const int code = run.run(*rules.demo.script);

  FaultedRun outcome{fault.calls(), fault.failed(), ""};
  if (run.failure) outcome.problems += "the script failed: " + run.failure->message + "\n";
  std::string transcript;
  for (const std::string& line : run.transcript()) transcript += line + "\n";
  outcome.problems += wrongEnd(
      code, transcript, missingAfter(rules.installed, before, MachineSnapshot::take(machine)));

  // The uninstall as a user starts it; one that could not remove everything (exit 7) is started
  // once more the same way, and finishes.
  const PassedOver passed = demoPassedOver(machine);
  if (const std::optional<std::string> commandLine = uninstallCommandLine(machine, rules.logPath)) {
    for (int round = 1; round <= 2; ++round) {
      forms::Transcript answered;
      forms::ScriptHost host(forms::Script::parse(replayAnswers(passed)), answered);
      int uninstalled = 0;
      try {
        uninstalled = UninstallProgram(machine.platform(), host, *commandLine).run();
      } catch (const forms::ScriptFailure& failure) {
        outcome.problems += "the uninstaller on " + *commandLine + ": " + failure.message + "\n";
      }
      if (uninstalled != exitcode::DoneWithFailures) break;
      if (round == 2) outcome.problems += "the second uninstall ended with 7 as well\n";
    }
  }
  for (const std::string& change :
       changesBeyond(before, MachineSnapshot::take(machine), rules.leftovers, passed))
    outcome.problems += "left: " + change + "\n";
  return outcome;
}

// The operations one sweep fails, in turn.
struct Operations {
  const char* name;
  std::vector<std::string> operations;
};

class FaultSweep : public testing::TestWithParam<Operations> {};

TEST_P(FaultSweep, EachFailingCallOfTheDemoInstallLeavesOnlyTheRulesLeftovers) {
  const std::vector<std::string>& operations = GetParam().operations;
  const FaultedRun clean = runWithFault(operations, 0);
  ASSERT_EQ(clean.problems, "");
  ASSERT_GT(clean.calls, 0);  // the install run makes such calls, to be failed
  std::cout << GetParam().name << ": " << clean.calls << " calls, each failed in turn\n";
  for (long n = 1; n <= clean.calls; ++n) {
    const FaultedRun run = runWithFault(operations, n);
    ASSERT_FALSE(run.failed.empty()) << "call " << n << " of " << clean.calls << " never came";
    EXPECT_EQ(run.problems, "") << "call " << n << ": " << run.failed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Machine, FaultSweep,
    testing::Values(
        Operations{"FileSystem",
                   {"createFolder", "removeFolder", "copyFile", "deleteFile", "probeRead",
                    "readFile", "openTextFile", "createTextFile", "writeLine", "findFiles",
                    "attributes", "setAttributes", "longPathName", "fileLength", "lastWriteTime"}},
        Operations{"Shell", {"createShortcut", "openDocument"}},
        Operations{"RegistryWrites", {"createKey", "setValue", "deleteKey", "closeKey"}},
        Operations{"RegistryReads", {"openKey", "queryValue", "enumKey"}}),
    [](const testing::TestParamInfo<Operations>& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace vlq::test
