// The demo install with one failing call of the machine, for every call of the install run in
// turn: the file system, the registry or the shell fails as Windows would (a full disk for what
// writes, access denied for the rest). Every run ends as the error modes say (completed, a failed
// step abandoned, or the fatal message and exit 5 when the log cannot be written), and the
// uninstaller, started as a user would start it, leaves only what an uninterrupted install and
// uninstall leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "RoundTrip/InstallModel.h"
#include "RoundTrip/RoundTrip.h"
#include "Setup/install/InstallTestRun.h"
#include "Setup/wizard/SetupTestRun.h"
#include "Uninstall/UninstallProgram.h"
#include "faults/Replay.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/FaultyPlatform.h"

namespace vlq::test {
namespace {

using sandbox::MachineSnapshot;

// Words of the completion message and of the fatal one, as the transcript quotes them.
const std::string kCompletion = "completata con successo";
const std::string kFatal = "errore imprevisto";
// The exit code of a run that a failure of the machine ended in fatal mode.
constexpr int kFatalExit = 5;

// What the demo's round trip leaves by the rules, and where its log lies.
struct DemoRules {
  RoundTripCase demo = demoCase();
  Lines leftovers;
  std::string logPath;
};

const DemoRules& demoRules() {
  static const DemoRules rules = [] {
    DemoRules r;
    const RoundTripOutcome outcome = runRoundTrip(r.demo);
    r.leftovers = outcome.expectedChanges;
    const std::unique_ptr<WizardMachine> twin = newWizardMachine();
    r.logPath = InstallModel(twin->platform(), r.demo.package, kPackageDir).logPath();
    return r;
  }();
  return rules;
}

// One faulted run: what it did, and what the machine holds after the uninstall beyond the rules'
// leftovers. calls is the number of calls the install run made.
struct FaultedRun {
  long calls = 0;
  std::string failed;  // the call that failed, empty when none did
  std::string problems;
};

FaultedRun runWithFault(long failAt) {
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
  NthCallFault fault(failAt, [&] { return run.state().CurrentPage >= 7; });
  FaultyPlatform faulty(run.machine().platform(), fault.fault());
  run.usePlatform(faulty.platform());
  const int code = run.run(*rules.demo.script);

  FaultedRun outcome{fault.calls(), fault.failed(), ""};
  const auto shown = [&](const std::string& text) {
    const std::vector<std::string> boxes = run.transcriptLines("msgbox");
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const std::string& box) { return box.find(text) != std::string::npos; });
  };
  if (run.failure) outcome.problems += "the script failed: " + run.failure->message + "\n";
  if (code == 0 && !shown(kCompletion)) outcome.problems += "exit 0 without the completion\n";
  if (code == kFatalExit && (!shown(kFatal) || shown(kCompletion)))
    outcome.problems += "exit 5 without the fatal message alone\n";
  if (code != 0 && code != kFatalExit)
    outcome.problems += "setup ended with " + std::to_string(code) + "\n";

  if (const std::optional<std::string> commandLine = uninstallCommandLine(machine, rules.logPath)) {
    forms::Transcript transcript;
    forms::ScriptHost host(forms::Script::parse("answer Yes\nanswer OK\n"), transcript);
    try {
      UninstallProgram(machine.platform(), host, *commandLine).run();
    } catch (const forms::ScriptFailure& failure) {
      outcome.problems += "the uninstaller on " + *commandLine + ": " + failure.message + "\n";
    }
  }
  for (const std::string& change :
       changesBeyond(before, MachineSnapshot::take(machine), rules.leftovers))
    outcome.problems += "left: " + change + "\n";
  return outcome;
}

TEST(FaultSweep, EveryFailingCallOfTheDemoInstallLeavesOnlyTheRulesLeftovers) {
  const FaultedRun clean = runWithFault(0);
  ASSERT_EQ(clean.problems, "");
  ASSERT_GT(clean.calls, 50);  // the install run is there to be faulted
  for (long n = 1; n <= clean.calls; ++n) {
    const FaultedRun run = runWithFault(n);
    ASSERT_FALSE(run.failed.empty()) << "call " << n << " of " << clean.calls << " never came";
    EXPECT_EQ(run.problems, "") << "call " << n << ": " << run.failed;
  }
}

}  // namespace
}  // namespace vlq::test
