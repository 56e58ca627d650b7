/*
 * Works out what an uninterrupted demo install leaves and judges interrupted runs against it.
 * demoRules does one round trip and keeps its expected log, changes and paths; demoPassedOver uses
 * those paths to widen what a log replay passes over. wrongEnd stands apart and needs only an exit
 * code and a transcript.
 */
#include "faults/DemoRules.h"

#include <algorithm>
#include <memory>

#include "RoundTrip/InstallModel.h"
#include "Setup/wizard/SetupTestRun.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"

namespace vlq::test {

const DemoRules& demoRules() {
  // Built on the first call and shared afterwards; if the round trip throws, nothing is kept and
  // the next call tries again.
  static const DemoRules rules = [] {
    DemoRules r{demoCase(), {}, {}, {}, {}, {}, {}};
    const RoundTripOutcome outcome = runRoundTrip(r.demo);
    if (!outcome.failure.empty()) throw Error("the demo's round trip failed: " + outcome.failure);
    r.log = outcome.expectedLog;
    r.installed = outcome.expectedInstalled;
    r.leftovers = outcome.expectedChanges;
    const std::unique_ptr<WizardMachine> twin = newWizardMachine();
    const InstallModel model(twin->platform(), r.demo.package, kPackageDir);
    r.programFolder = model.programFolder();
    r.logPath = model.logPath();
    r.groupFolder = "C:\\WINDOWS\\Menu Avvio\\Programmi\\" + *r.demo.installs.at(0).group + "\\";
    return r;
  }();
  return rules;
}

PassedOver demoPassedOver(sandbox::SandboxMachine& machine) {
  const DemoRules& rules = demoRules();
  PassedOver passed = passedOver(machine, rules.logPath);
  const auto recorded = [&](const std::string& folder) {
    return equalsNoCase(folder, rules.groupFolder);
  };
  // Also true when there are no folder records at all, in which case names gains the group's
  // folder, the program folder and the log.
  if (std::none_of(passed.folders.begin(), passed.folders.end(), recorded))
    passed.names.push_back("folder " + rules.groupFolder);
  if (passed.folders.empty()) {
    passed.names.push_back("folder " + rules.programFolder);
    passed.names.push_back("file " + rules.logPath);
  }
  return passed;
}

std::string wrongEnd(int code, const std::string& transcript) {
  // Words of the completion message and of the fatal one, as the transcript quotes them.
  const auto shown = [&](const char* words) {
    // Looks at one box at a time, from "msgbox " to the end of its line, so the words count only
    // inside a box. A last line without a newline is taken to the end of the transcript.
    for (std::size_t at = transcript.find("msgbox "); at != std::string::npos;
         at = transcript.find("msgbox ", at + 1)) {
      const std::string box = transcript.substr(at, transcript.find('\n', at) - at);
      if (box.find(words) != std::string::npos) return true;
    }
    return false;
  };
  const bool completed = shown("completata con successo"), fatal = shown("errore imprevisto");
  // Code and message must agree, and showing both messages is wrong under any code: 0 with both
  // gives "setup ended with 0, the completion shown, the fatal message shown".
  if (code == 0 && completed && !fatal) return "";
  if (code == exitcode::MachineFailure && fatal && !completed) return "";
  return "setup ended with " + std::to_string(code) + (completed ? ", the completion shown" : "") +
         (fatal ? ", the fatal message shown" : "") + "\n";
}

}  // namespace vlq::test
