#include "faults/DemoRules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "RoundTrip/InstallModel.h"
#include "Setup/wizard/SetupTestRun.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"

namespace vlq::test {

DemoRules rulesOf(RoundTripCase demo) {
  DemoRules r{std::move(demo), {}, {}, {}, {}, {}, {}};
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
}

const DemoRules& demoRules() {
  static const DemoRules rules = rulesOf(demoCase());
  return rules;
}

const DemoRules& largeUninstallerRules() {
  static const DemoRules rules = [] {
    RoundTripCase demo = demoCase();
    PackageFileMap& package = demo.package;
    std::ifstream zapura(VLQ_ZAPURA_PROGRAM, std::ios::binary);
    package["Un.e"] = std::string{std::istreambuf_iterator<char>(zapura), {}};
    if (package["Un.e"].size() < (1u << 20)) throw Error("no native zapura to stand for Un.e");
    // Three more files of every install type: one straight in the system folder, two below it.
    const std::string counts = "\r\n9,3,4\r\n";
    std::string& settings = package["setup.in1"];
    const std::size_t at = settings.find(counts);
    if (at == std::string::npos) throw Error("the demo's counts have changed");
    settings.replace(at, counts.size(), "\r\n12,3,4\r\n");
    const char* const added[][2] = {
        {"vlqdemo2.dll", "s\\"}, {"sotto.dll", "s\\Sotto\\"}, {"sotto.txt", "s\\Sotto\\"}};
    for (int i = 0; i < 3; ++i) {
      const std::string number = std::to_string(9 + i);
      package["Setup.f"] += number + ",\"" + added[i][0] + "\",\"" + added[i][1] + "\",6\r\n";
      package["file " + number + ".setup"] =
          std::string(5000 + 3000 * i, static_cast<char>('k' + i));
    }
    return rulesOf(std::move(demo));
  }();
  return rules;
}

PassedOver demoPassedOver(sandbox::SandboxMachine& machine, const DemoRules& rules) {
  PassedOver passed = passedOver(machine, rules.logPath);
  const auto recorded = [&](const std::string& folder) {
    return equalsNoCase(folder, rules.groupFolder);
  };
  if (std::none_of(passed.folders.begin(), passed.folders.end(), recorded))
    passed.names.push_back("folder " + rules.groupFolder);
  return passed;
}

Lines missingAfter(const Lines& installed, const sandbox::MachineSnapshot& before,
                   const sandbox::MachineSnapshot& after) {
  const Lines changes = compareSnapshots(before, after);
  // The log is no object of the package: what its records leave undone the uninstall shows.
  const std::string log = "\\" + lowerAnsi(kUninstallLogFileName);
  Lines missing;
  for (const std::string& change : installed)
    if (std::find(changes.begin(), changes.end(), change) == changes.end() &&
        !lowerAnsi(change.substr(0, change.find("  "))).ends_with(log))
      missing.push_back(change);
  return missing;
}

namespace {

// The text of the message boxes with the title, as the transcript quotes them, unquoted.
std::vector<std::string> messageTexts(const std::string& transcript, const std::string& title) {
  std::vector<std::string> texts;
  const std::string start = "msgbox title=\"" + title + "\" text=\"";
  for (std::size_t at = transcript.find(start); at != std::string::npos;
       at = transcript.find(start, at + 1)) {
    std::string text;
    for (std::size_t i = at + start.size(); i < transcript.size() && transcript[i] != '"'; ++i) {
      if (transcript[i] != '\\' || i + 1 == transcript.size()) {
        text += transcript[i];
        continue;
      }
      const char escaped = transcript[++i];
      text += escaped == 'r' ? '\r' : escaped == 'n' ? '\n' : escaped;
    }
    texts.push_back(text);
  }
  return texts;
}

// The objects that an incomplete message names: its lines between the first and the advice, but
// for the count of those it leaves unnamed.
std::vector<std::string> namedObjects(const std::string& message) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= message.size();) {
    const std::size_t end = std::min(message.find("\r\n", at), message.size());
    lines.push_back(message.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::string> named;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i)
    if (!lines[i].starts_with("e altri")) named.push_back(lines[i]);
  return named;
}

// Whether an object a message names (a path, or a key as HKEY_CLASSES_ROOT\... or
// HKEY_LOCAL_MACHINE\...) is among the missing changes, or lies in one of them.
bool amongMissing(std::string object, const Lines& missing) {
  // A key of HKEY_CLASSES_ROOT is named by its root's name; an association by its extension, for
  // the extension's key and the file type's keys it writes.
  const std::string classes = "HKEY_CLASSES_ROOT\\";
  if (object.starts_with('.')) object = classes;
  if (object.starts_with(classes))
    object = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\" + object.substr(classes.size());
  while (object.ends_with('\\')) object.pop_back();
  // A transcript file is UTF-8, one kept in memory code-page text; snapshots name in UTF-8.
  const std::string name = utf8ToAnsi(object) ? object : ansiToUtf8(object);
  // A value is named by its key and its name; a file without a place by its name alone.
  const std::size_t last = name.rfind('\\');
  const std::string value =
      last == std::string::npos ? "" : name.substr(0, last) + "\\\"" + name.substr(last + 1) + "\"";
  for (const std::string& change : missing) {
    const std::string entry = change.substr(2, change.find("  ") - 2);
    if (!value.empty() && equalsNoCase(entry, "value " + value)) return true;
    if (last == std::string::npos && entry.starts_with("file ") &&
        equalsNoCase(entry.substr(entry.rfind('\\') + 1), name))
      return true;
    for (const char* kind : {"file ", "folder ", "key ", "value "}) {
      const std::string named = kind + name;
      if (entry.size() >= named.size() && equalsNoCase(entry.substr(0, named.size()), named) &&
          (entry.size() == named.size() || entry[named.size()] == '\\'))
        return true;
    }
  }
  return false;
}

}  // namespace

std::string wrongEnd(int code, const std::string& transcript, const Lines& missing) {
  const bool completed = !messageTexts(transcript, "Installazione Completata").empty();
  const std::vector<std::string> incomplete = messageTexts(transcript, "Installazione incompleta");
  const bool fatal = transcript.find("errore imprevisto") != std::string::npos;
  std::string wrong;
  if (code == exitcode::Done && !(completed && incomplete.empty() && !fatal))
    wrong = "the completion message alone should end a run with exit 0\n";
  else if (code == exitcode::Done && !missing.empty()) {
    wrong = "the completion message, but the machine lacks:\n";
    for (const std::string& change : missing) wrong += "  " + change + "\n";
  } else if (code == exitcode::DoneWithFailures && (incomplete.size() != 1 || completed || fatal))
    wrong = "the incomplete message alone should end a run with exit 7\n";
  else if (code == exitcode::DoneWithFailures)
    // A run may name what failed at its step and came to be all the same (a key that the writing
    // of its value made); when something is missing, what it names is.
    for (const std::string& object : namedObjects(incomplete.front()))
      // A package list the run could not read is named for what it holds.
      if (!missing.empty() && !amongMissing(object, missing) &&
          !equalsNoCase(object.substr(0, std::string(kPackageDir).size()), kPackageDir))
        wrong += "the incomplete message names " + object + ", which is there\n";
  if (code == exitcode::DoneWithFailures && !wrong.empty() && !incomplete.empty())
    wrong += "(" + incomplete.front() + ")\n";
  if (code == exitcode::MachineFailure && (!fatal || completed || !incomplete.empty()))
    wrong = "the fatal message alone should end a run with exit 5\n";
  if (code == exitcode::PackageError && (completed || !incomplete.empty()))
    wrong = "a package error ends a run with neither message\n";
  if (code != exitcode::Done && code != exitcode::DoneWithFailures &&
      code != exitcode::MachineFailure && code != exitcode::PackageError)
    wrong = "an unexpected exit code\n";
  return wrong.empty() ? "" : "setup ended with " + std::to_string(code) + ": " + wrong;
}

}  // namespace vlq::test
