#pragma once
// The demo install's yardstick for runs that something interrupted: what its uninterrupted round
// trip changes by the rules after the install and after the uninstall, where its log lies, and
// how a run's end is told from its message boxes.

#include <string>
#include <vector>

#include "RoundTrip/RoundTrip.h"
#include "faults/Replay.h"
#include "forms/ExitCodes.h"

namespace vlq::test {

struct DemoRules {
  RoundTripCase demo;
  Lines log;                           // the records of its log
  Lines installed;                     // the changes after the install
  Lines leftovers;                     // the changes after the install and the uninstall
  std::string programFolder, logPath;  // as snapshots name them
  std::string groupFolder;             // the start-menu group's folder, as snapshots name folders
};

// Worked out once, on a twin machine by the rules of each stage.
const DemoRules& demoRules();

// What the replay of the demo's log on the machine passes over (passedOver), and what no record
// can name: the group's folder when no record names it (the uninstall shortcut's folder, which
// the shell makes when the shortcut stage did not), and, when the log holds no folder record,
// the program folder and the log itself (the folder is made before the log is opened; a run
// whose log takes no record ends there).
PassedOver demoPassedOver(sandbox::SandboxMachine& machine);

// What is wrong with the end of an install run, given its exit code and the message boxes of its
// transcript: exit 0 with the completion message, or exit 5 with the fatal message and never the
// completion message; empty when it ended so.
std::string wrongEnd(int code, const std::string& transcript);

}  // namespace vlq::test
