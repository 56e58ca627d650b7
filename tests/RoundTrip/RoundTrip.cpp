#include "RoundTrip/RoundTrip.h"

#include "platform/ExitCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Setup/wizard/SetupTestRun.h"
#include "Uninstall/UninstallProgram.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "support/HostFiles.h"

namespace vlq::test {

namespace {

using sandbox::MachineSnapshot;

MachineSnapshot snapshot(WizardMachine& machine) {
  return MachineSnapshot::take(machine.sandboxMachine());
}

// Must run before the first snapshot, so that neither the package nor the arranged state counts as
// a change. arrange comes last and finds the package in place; it may be empty.
void prepare(WizardMachine& machine, const RoundTripCase& c) {
  machine.makeFolder(kPackageDir);
  for (const auto& [name, bytes] : c.package) machine.writeFile(kPackageDir + name, bytes);
  if (c.arrange) c.arrange(machine);
}

// The wizard walked forward from its first page to the install run, with the choices made on the
// way: the description page passed and the contract accepted where the package shows them.
std::string walk(const ModelSettings& s, const InstallChoices& c) {
  // The steps must follow the order of the pages. With three install types, type 1 chosen and no
  // description, contract or extensions, the script is Enter (folder), Enter (group), click
  // Op_Tipo(1), Enter, Enter (summary).
  std::string script = s.showDescription ? "key Enter\n" : "";
  if (s.showContract) script += "click O_Accetto(0)\nkey Enter\n";
  script += "key Enter\n";  // the proposed program folder
  // Package text is in the ANSI code page and scripts are UTF-8, hence the conversion here and for
  // the extensions.
  if (c.group) script += "type T_NomeGruppo " + ansiToUtf8(*c.group) + "\n";
  script += "key Enter\n";
  if (s.installTypeCount != 0) {
    // A negative type clicks nothing, but the page still needs its Enter.
    if (c.installType >= 0) script += "click Op_Tipo(" + std::to_string(c.installType) + ")\n";
    script += "key Enter\n";
  }
  if (s.extensionCount != 0) {
    if (c.noExtensions) script += "check Ch_NoEstensioni\n";
    for (const std::string& extension : c.declined)
      script += "pick ListEstensioni \"" + ansiToUtf8(extension) + "\"\nclick O_Est(1)\n";
    script += "key Enter\n";
  }
  return script + "key Enter\n";  // the summary's forward step
}

// The completion message and, when the package offers it, the restart question answered No.
std::string endOfRun(const ModelSettings& s) {
  return s.offerRestart ? "answer OK\nanswer No\n" : "answer OK\n";
}

// A final line end adds no empty line: "a\r\nb\r\n" gives a and b. Text after the last line end
// still counts as a line, as substr cuts the oversized length at the end.
Lines linesOf(const std::string& bytes) {
  Lines lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end == std::string::npos ? bytes.size() : end + 2;
  }
  return lines;
}

// The lines of one list that the other lacks, or both lists when they differ only in order.
std::string difference(const Lines& expected, const Lines& actual) {
  std::string text;
  for (const std::string& line : expected)
    if (std::find(actual.begin(), actual.end(), line) == actual.end())
      text += "  expected, missing: " + line + "\n";
  for (const std::string& line : actual)
    if (std::find(expected.begin(), expected.end(), line) == expected.end())
      text += "  not expected:      " + line + "\n";
  // Still empty when each line occurs in both lists, so the order or the number of repeats
  // differs, as with a, a against a. Both lists are then shown whole.
  if (!text.empty()) return text;
  for (const Lines* list : {&expected, &actual}) {
    text += list == &expected ? "  expected:\n" : "  actual:\n";
    for (const std::string& line : *list) text += "    " + line + "\n";
  }
  return text;
}

// Does not stop the test, so one failing comparison leaves the next to be reported too. The
// difference is worked out only on failure.
void expectSame(const char* what, const Lines& expected, const Lines& actual) {
  EXPECT_TRUE(expected == actual) << what << ":\n" << difference(expected, actual);
}

}  // namespace

// The demo package as demo/ holds it, and the install script of scripts/demo (the here-document
// that it writes into install.script).
RoundTripCase demoCase() {
  RoundTripCase c;
  for (const auto& entry : std::filesystem::directory_iterator(VLQ_SOURCE_DIR "/demo"))
    c.package[entry.path().filename().string()] = readHostFile(entry.path());
  const std::string demo = readHostFile(VLQ_SOURCE_DIR "/scripts/demo");
  // Read from the inside out: the name install.script, the here-document marker after it, then the
  // end of that line.
  const std::size_t start = demo.find('\n', demo.find("<<'SCRIPT'", demo.find("install.script")));
  // The length keeps the last line end: with start at 100 and the closing "\nSCRIPT\n" at 150, it
  // takes the 50 characters from 101 to 150.
  c.script = demo.substr(start + 1, demo.find("\nSCRIPT\n", start) - start);
  // What that script chooses: the group renamed, the first install type, every extension.
  c.installs = {InstallChoices{.group = "VLQ Demo Editor"}};
  return c;
}

RoundTripOutcome runRoundTrip(const RoundTripCase& c) {
  PackageFiles none;
  none.settings = none.description = none.contract = std::nullopt;
  SetupTestRun run(none);
  const std::unique_ptr<WizardMachine> twin = newWizardMachine();
  prepare(run.machine(), c);
  prepare(*twin, c);
  InstallModel model(twin->platform(), c.package, kPackageDir);
  const MachineSnapshot before = snapshot(run.machine());
  const MachineSnapshot twinBefore = snapshot(*twin);

  RoundTripOutcome outcome;
  for (std::size_t install = 0; install < c.installs.size(); ++install) {
    const InstallChoices& choices = c.installs[install];
    std::string answers;
    try {
      answers = model.install(choices);
    } catch (const Error& error) {
      outcome.failure = std::string("the model: ") + error.what();
      return outcome;
    }
    if (c.script && !answers.empty()) {
      outcome.failure = "the model expects answers that the script does not give:\n" + answers;
      return outcome;
    }
    const bool silent = install < c.commandLines.size();
    const std::string script =
        silent ? c.commandLines[install]
               : c.script.value_or(walk(model.settings(), choices) + answers +
                                   endOfRun(model.settings()));
    const int code = silent ? run.runSilent(script) : run.run(script);
    // A silent run keeps the restart that the package asks for from happening, and says so.
    const int expectedCode = model.incomplete()                         ? exitcode::DoneWithFailures
                             : silent && model.settings().offerRestart ? exitcode::RestartNeeded
                                                                       : exitcode::Done;
    if (code != expectedCode || run.failure || !run.host().script().empty()) {
      outcome.failure = "setup ended with " + std::to_string(code) +
                        (run.failure ? ": " + run.failure->message : "") + " after the script\n" +
                        script;
      return outcome;
    }
  }
  try {
    outcome.log = linesOf(run.machine().platform().fileSystem.readFile(model.logPath()));
  } catch (const Error& error) {
    outcome.failure = error.what();
    return outcome;
  }
  outcome.expectedLog = model.log();
  outcome.installed = compareSnapshots(before, snapshot(run.machine()));
  outcome.expectedInstalled = compareSnapshots(twinBefore, snapshot(*twin));

  forms::Transcript transcript;
  forms::ScriptHost host(forms::Script::parse("answer Yes\nanswer OK\n"), transcript);
  UninstallProgram uninstaller(run.machine().platform(), host, model.logPath());
  try {
    if (const int code = uninstaller.run(); code != 0 || !host.script().empty()) {
      outcome.failure = "the uninstaller ended with " + std::to_string(code);
      return outcome;
    }
  } catch (const forms::ScriptFailure& failure) {
    outcome.failure = "the uninstaller: " + failure.message;
    return outcome;
  }
  model.uninstall();
  outcome.changes = compareSnapshots(before, snapshot(run.machine()));
  outcome.expectedChanges = compareSnapshots(twinBefore, snapshot(*twin));
  return outcome;
}

void expectRoundTrip(const RoundTripOutcome& outcome) {
  // Leaves this function on failure, since the lists of an unfinished run would only add noise.
  ASSERT_EQ(outcome.failure, "");
  expectSame("the log", outcome.expectedLog, outcome.log);
  expectSame("the changes after the install", outcome.expectedInstalled, outcome.installed);
  expectSame("the changes after the uninstall", outcome.expectedChanges, outcome.changes);
}

// Cuts each line at its first double space, and keeps a line without one whole. Sorted, so that
// lists written by hand can be compared in any order once they are sorted too.
Lines changedNames(const Lines& changes) {
  Lines names;
  for (const std::string& change : changes) names.push_back(change.substr(0, change.find("  ")));
  std::sort(names.begin(), names.end());
  return names;
}

bool shellWritesLinks() {
  // Tried once per process, on a machine of its own, so no test sees the trial link. Its group
  // folder does not exist beforehand, so the trial also covers the making of folders.
  static const bool writes = [] {
    const std::unique_ptr<WizardMachine> machine = newWizardMachine();
    Platform& platform = machine->platform();
    try {
      platform.shell.createShortcut("Sonda", "Sonda", "C:\\Sonda.exe", "");
      // Asks for the attributes only to learn whether the link exists: a missing file throws and
      // gives false.
      platform.fileSystem.attributes("C:\\WINDOWS\\Menu Avvio\\Programmi\\Sonda\\Sonda.lnk");
      return true;
    } catch (const Error&) {
      return false;
    }
  }();
  return writes;
}

}  // namespace vlq::test
