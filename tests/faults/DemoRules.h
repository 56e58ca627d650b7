#pragma once
// The demo install's yardstick for runs that something interrupted: what its uninterrupted round
// trip changes by the rules after the install and after the uninstall, where its log lies, and
// how a run's end is told from its message boxes.

#include <string>
#include <vector>

#include "RoundTrip/RoundTrip.h"
#include "faults/Replay.h"
#include "platform/ExitCodes.h"
#include "platform/sandbox/MachineSnapshot.h"

namespace vlq::test {

struct DemoRules {
  RoundTripCase demo;
  Lines log;                           // the records of its log
  Lines installed;                     // the changes after the install
  Lines leftovers;                     // the changes after the install and the uninstall
  std::string programFolder, logPath;  // as snapshots name them
  std::string groupFolder;             // the start-menu group's folder, as snapshots name folders
};

// Worked out on a twin machine by the rules of each stage, for the case's install.
DemoRules rulesOf(RoundTripCase demo);

// The demo's rules, worked out once.
const DemoRules& demoRules();

// The demo's package with a real-size uninstaller (the native zapura's bytes as Un.e) and more
// files in the system folder, straight in it and under the sub-path Sotto; the rules of its
// install, worked out once.
const DemoRules& largeUninstallerRules();

// What the replay of the demo's log on the machine passes over (passedOver), and what no record
// can name: the group's folder when no record names it (the uninstall shortcut's folder, which
// the shell makes when the shortcut stage did not).
PassedOver demoPassedOver(sandbox::SandboxMachine& machine, const DemoRules& rules = demoRules());

// The changes of an uninterrupted install (installed) that the machine lacks after a run: each
// line that the run's own changes, from before to after, do not hold as it is.
Lines missingAfter(const Lines& installed, const sandbox::MachineSnapshot& before,
                   const sandbox::MachineSnapshot& after);

// What is wrong with the end of an install run, given its exit code, the message boxes of its
// transcript and what of the uninterrupted install the machine lacks (missingAfter): exit 0 with
// the completion message when nothing is missing; exit 7 with the incomplete message when
// something is (each object it names among what is missing, when anything is: a failed step
// whose object a later one made may be named); exit 5 with the fatal message; exit
// 4, a package error, with neither. Never the completion message but with exit 0. Empty when it
// ended so.
std::string wrongEnd(int code, const std::string& transcript, const Lines& missing);

}  // namespace vlq::test
