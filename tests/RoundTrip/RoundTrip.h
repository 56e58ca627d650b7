#pragma once
// One round trip: on a fresh sandbox machine, a snapshot, one or two install runs of a package by
// the native setup in the test's process, the uninstaller on the last log (answered Yes and OK),
// and a snapshot again. The same package, choices and answers are worked out on a twin machine by
// InstallModel, which gives the changes the machine must show after the install and after the
// uninstall.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RoundTrip/InstallModel.h"
#include "Setup/wizard/WizardMachine.h"

namespace vlq::test {

using Lines = std::vector<std::string>;

struct RoundTripCase {
  PackageFileMap package;
  // What the machine holds before, besides a fresh layout and the package in its folder.
  std::function<void(WizardMachine&)> arrange;
  // The install runs, one after the other.
  std::vector<InstallChoices> installs = {InstallChoices{}};
  // The whole script of a single install instead of the walk and the model's answers; the model
  // must then expect no dialog and no question.
  std::optional<std::string> script;
  // For each install, the command line of a run without a person (/S and its options), run
  // instead of the walk: the options make the choices of the install, and the overwrite answers
  // that the model is given are those of the run's rule (the question always No).
  std::vector<std::string> commandLines = {};
};

// What happened and what the rules give: the last log's records, and the changes against the
// machine before (compareSnapshots lines) after the installs and after the uninstall.
struct RoundTripOutcome {
  std::string failure;  // a run that did not go as the script says; empty when all went well
  Lines log, expectedLog;
  Lines installed, expectedInstalled;
  Lines changes, expectedChanges;
};

RoundTripOutcome runRoundTrip(const RoundTripCase& c);

// The demo package as demo/ holds it, with the install script of scripts/demo.
RoundTripCase demoCase();

// Expects the run's log and changes to be those the rules give, naming the lines that differ.
void expectRoundTrip(const RoundTripOutcome& outcome);

// The changes without their states ("+ name", "- name", "~ name"), sorted.
Lines changedNames(const Lines& changes);

// Whether the machine's shell writes link files (making a link's missing folders), which decides
// whether the uninstall shortcut's group folder stands when nothing else made it.
bool shellWritesLinks();

}  // namespace vlq::test
