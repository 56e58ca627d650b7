#include "Pack/try/PackTry.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Pack/HostFile.h"
#include "Pack/check/CheckPackage.h"
#include "Pack/check/Finding.h"
#include "Pack/try/ChangeReasons.h"
#include "Pack/try/PackageOnMachine.h"
#include "Pack/try/TryMachine.h"
#include "Package/PackageSettings.h"
#include "common/UninstallLogRecord.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/HostProgram.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxShellCommands.h"
#include "platform/sandbox/ShellLinkFile.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;
using sandbox::MachineSnapshot;
using sandbox::SandboxMachine;

bool existsOn(Platform& platform, const std::string& path) {
  try {
    return platform.fileSystem.probeRead(path);
  } catch (const PlatformError&) {
    return false;
  }
}

// The last message box of a transcript, as the end of a sentence: the message that stopped setup.
std::string lastMessage(const std::string& transcript) {
  const std::size_t at = transcript.rfind("msgbox ");
  if (at == std::string::npos) return "";
  const std::size_t end = transcript.find('\n', at);
  return " after the message " +
         transcript.substr(at + 7, end == std::string::npos ? end : end - at - 7);
}

// The report of a try: written as it goes, and kept whole for a copy in the kept folder.
class Report {
 public:
  explicit Report(std::ostream& out) : out_(out) {}
  void line(const std::string& text) {
    out_ << text << '\n';
    text_ += text + '\n';
  }
  const std::string& text() const { return text_; }

 private:
  std::ostream& out_;
  std::string text_;
};

// A round's report and its failures; the changes it lists, kept for the round's changes.txt.
class RoundReport {
 public:
  explicit RoundReport(Report& report) : report_(report) {}
  void line(const std::string& text) { report_.line(text); }
  void change(const std::string& text) {
    line("    " + text);
    changes_ += text + '\n';
  }
  void heading(const std::string& text) {
    line(text);
    changes_ += text + '\n';
  }
  void fail(const std::string& cause) {
    line("FAILED: " + cause);
    passed_ = false;
  }
  bool passed() const { return passed_; }
  const std::string& changes() const { return changes_; }

 private:
  Report& report_;
  std::string changes_;
  bool passed_ = true;
};

// A page's screenshot as a person looks at it: the BMP that setup saved turned into a PNG beside
// it (ImageMagick's convert), the BMP removed; the BMP itself when it cannot be turned. None when
// the page has no picture.
std::optional<fs::path> screenshotOf(const fs::path& bmp) {
  if (!fs::is_regular_file(bmp)) return std::nullopt;
  fs::path png = bmp;
  png.replace_extension(".png");
  try {
    if (sandbox::runHostProgram("convert", {bmp.string(), png.string()}, {},
                                bmp.parent_path() / "convert.log") == 0 &&
        fs::is_regular_file(png)) {
      fs::remove(bmp);
      fs::remove(bmp.parent_path() / "convert.log");
      return png;
    }
  } catch (const Error&) {
  }
  return bmp;
}

// The entry of the package's program in the system's list of programs.
const sandbox::UninstallEntry* entryOf(const std::vector<sandbox::UninstallEntry>& entries,
                                       const PackageSettings& settings) {
  for (const sandbox::UninstallEntry& entry : entries)
    if (entry.displayName == settings.ProgramName + " " + settings.ProgramVersion) return &entry;
  return nullptr;
}

// Whether a snapshot's entry is a shortcut's file: ".lnk" files.
bool isShortcut(const std::string& entry, const std::string& ansiPath) {
  return entry.starts_with("file ") && ansiPath.size() > 4 &&
         equalsNoCase(ansiPath.substr(ansiPath.size() - 4), ".lnk");
}

// What the install made that the shell opens: every shortcut's target, every extension's command.
void openWhatWasMade(SandboxMachine& machine, const std::vector<std::string>& changes,
                     const MachineSnapshot& before, const MachineSnapshot& after,
                     RoundReport& report) {
  Platform& platform = machine.platform();
  for (const std::string& change : changes) {
    if (change[0] == '-') continue;
    const std::string entry = changedEntry(change, before, after);
    const auto ansi = utf8ToAnsi(entry.substr(entry.find(' ') + 1));
    if (!ansi) continue;
    if (isShortcut(entry, *ansi)) {
      const sandbox::ShellLinkContent link =
          sandbox::readShellLink(platform.fileSystem.readFile(*ansi));
      report.line("  shortcut " + entry.substr(5) + " starts " + ansiToUtf8(link.target) +
                  (link.arguments.empty() ? "" : " " + ansiToUtf8(link.arguments)));
      if (!existsOn(platform, link.target))
        report.fail("the target of shortcut " + entry.substr(5) +
                    " is missing: " + ansiToUtf8(link.target));
    }
    // An extension's default value, the file type it names (HKEY_CLASSES_ROOT lies in
    // HKEY_LOCAL_MACHINE\SOFTWARE\Classes in the snapshot, in the case the registry gives it).
    const std::string classes = "value HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.";
    if (entry.size() > classes.size() &&
        equalsNoCase(std::string_view(entry).substr(0, classes.size()), classes) &&
        entry.ends_with("\\@") && entry.find('\\', classes.size()) == entry.size() - 2) {
      const std::string extension =
          entry.substr(classes.size() - 1, entry.size() - classes.size() - 1);
      const auto document = utf8ToAnsi("C:\\documento" + extension);
      if (!document) continue;
      const sandbox::Opening opening = sandbox::documentOpening(platform.registry, *document);
      if (opening.outcome != sandbox::Opening::Outcome::Command) {
        report.fail("no command opens a document " + extension);
        continue;
      }
      const std::string program = sandbox::splitCommandLine(opening.commandLine).program;
      report.line("  " + extension + " opens with " + ansiToUtf8(opening.commandLine));
      if (!existsOn(platform, program))
        report.fail("the program of " + extension +
                    "'s command is missing: " + ansiToUtf8(program));
    }
  }
}

// The folder of the install's log, among the files the install added (code-page text, with its
// final backslash); empty when it added none.
std::string loggedFolder(const std::vector<std::string>& changes, const MachineSnapshot& before,
                         const MachineSnapshot& after) {
  const std::string name = "\\" + lowerAnsi(kUninstallLogFileName);
  for (const std::string& change : changes) {
    if (change[0] != '+') continue;
    const auto entry = utf8ToAnsi(changedEntry(change, before, after));
    if (entry && entry->starts_with("file ") && lowerAnsi(*entry).ends_with(name))
      return entry->substr(5, entry->size() - 5 - name.size() + 1);
  }
  return "";
}

// A change as two installs of the same answers both make it: a shortcut's file by what it holds,
// not by its checksum, since the shell of Windows (and Wine's) writes the target's times into it.
std::string comparedChange(const std::string& change, SandboxMachine& machine,
                           const MachineSnapshot& before, const MachineSnapshot& after) {
  if (change[0] == '-') return change;
  const std::string entry = changedEntry(change, before, after);
  const auto ansi = utf8ToAnsi(entry.substr(entry.find(' ') + 1));
  if (!ansi || !isShortcut(entry, *ansi)) return change;
  const sandbox::ShellLinkContent link =
      sandbox::readShellLink(machine.platform().fileSystem.readFile(*ansi));
  return change.substr(0, change.rfind(' ')) + ", starts \"" + ansiToUtf8(link.target) +
         "\" with \"" + ansiToUtf8(link.arguments) + "\" in \"" + ansiToUtf8(link.workingFolder) +
         "\", icon \"" + ansiToUtf8(link.iconLocation) + "\"";
}

// What an install made that the same answers must make again: the changes to the machine (as
// comparedChange gives them) and the lines of its uninstall log; reached once the round has read
// them.
struct Made {
  bool reached = false;
  std::vector<std::string> changes, logLines;
};

// The walked round that a silent round is compared with: its number and what it made.
struct Twin {
  std::size_t number = 0;
  const Made* made = nullptr;
};

// Each line that only one of two lists holds fails the round, named with the round that holds it;
// the same lines in another order fail it too. what names a line: "change", "line of the
// uninstall log".
void failDifferingLines(const std::string& what, std::size_t walkedRound,
                        std::vector<std::string> walked, std::vector<std::string> silent,
                        RoundReport& report) {
  if (walked == silent) return;
  std::sort(walked.begin(), walked.end());
  std::sort(silent.begin(), silent.end());
  const auto only = [&](const std::vector<std::string>& in, const std::vector<std::string>& out,
                        const std::string& holder) {
    std::vector<std::string> lines;
    std::set_difference(in.begin(), in.end(), out.begin(), out.end(), std::back_inserter(lines));
    for (const std::string& line : lines)
      report.fail("a " + what + " of " + holder + " only: " + line);
    return !lines.empty();
  };
  const std::string wizards = "the wizard's round " + std::to_string(walkedRound);
  const bool walkedOnly = only(walked, silent, wizards);
  if (!only(silent, walked, "this round") && !walkedOnly)
    report.fail("the " + what + "s are those of " + wizards + " in another order");
}

// A single file's unpacking folder that outlived its run fails the round.
void failUnpackingLeft(const TryMachine& machine, RoundReport& report) {
  for (const std::string& left : machine.unpackingLeft())
    report.fail("the single file left its unpacking folder " + left);
}

class Tryer {
 public:
  Tryer(fs::path package, TryMachines& machines, PackageSettings settings)
      : package_(std::move(package)), machines_(machines), settings_(std::move(settings)) {}

  // A silent round is compared with twin; made receives what the round's install made.
  bool run(const fs::path& folder, const fs::path& screenshots, const Round& round,
           const Twin& twin, Made& made, RoundReport& report) const {
    const std::unique_ptr<TryMachine> machine = machines_.make(folder, package_);
    const bool passed = runOn(*machine, folder, screenshots, round, twin, made, report);
    writeHostFile(folder / "changes.txt", report.changes());
    machine->dropMachine();
    return passed;
  }

 private:
  bool runOn(TryMachine& machine, const fs::path& folder, const fs::path& screenshots,
             const Round& round, const Twin& twin, Made& made, RoundReport& report) const {
    // The first start lays out what a fresh machine lacks; quitting at once changes nothing on it.
    writeHostFile(folder / "quit.script", "click Cm_Esci\nanswer Yes\n");
    machine.runSetup({}, folder / "quit.script", folder / "quit.txt", {});
    failUnpackingLeft(machine, report);
    MachineSnapshot before = MachineSnapshot::take(*machine.read());

    const fs::path transcript = folder / "install.txt";
    const int status = round.silent ? machine.runSetup(setupArguments(round), {}, transcript, {})
                                    : walkSetup(machine, folder, screenshots, round, report);
    failUnpackingLeft(machine, report);
    // Without a person, the restart that the package offers is told by the exit code.
    const int done =
        round.silent && settings_.OfferRestart ? exitcode::RestartNeeded : exitcode::Done;
    // An install that could not make everything is compared all the same: what it left out, and
    // whether its uninstall undoes the rest.
    if (status != done)
      report.fail(
          "setup ended with exit code " + std::to_string(status) +
          (done == exitcode::Done ? "" : " where a restart kept from happening ends with 8") +
          lastMessage(readHostFile(transcript)));
    if (status != done && status != exitcode::DoneWithFailures) return false;

    std::string log;
    sandbox::CommandLine uninstall;
    {
      auto read = machine.read();
      const MachineSnapshot after = MachineSnapshot::take(*read);
      const std::vector<std::string> changes = compareSnapshots(before, after);
      for (const std::string& change : changes)
        made.changes.push_back(comparedChange(change, *read, before, after));
      report.heading("  changes:");
      for (const std::string& change : changes) report.change(change);
      openWhatWasMade(*read, changes, before, after, report);
      std::string programFolder = loggedFolder(changes, before, after);
      if (programFolder.empty()) {
        report.fail("the install wrote no uninstall log");
        return false;
      }
      const auto entries = sandbox::uninstallEntries(*read);
      const sandbox::UninstallEntry* entry = entryOf(entries, settings_);
      if (entry) {
        uninstall = sandbox::splitCommandLine(entry->uninstallString);
        // The program folder as setup wrote it, in the letter case of the wizard's folder: the
        // entry names the log in it.
        const std::size_t end = uninstall.arguments.rfind('\\');
        if (end != std::string::npos) programFolder = uninstall.arguments.substr(0, end + 1);
      }
      for (const std::string& cause :
           missingFromMachine(package_, settings_, round, programFolder, *read))
        report.fail(cause);
      if (!entry) {
        report.fail("no entry in the system's list of programs");
        return false;
      }
      if (!sandbox::runsOnMachine(read->platform(), uninstall)) {
        report.fail("the uninstall did not run: " + ansiToUtf8(entry->uninstallString) +
                    " names no uninstaller on the machine");
        return false;
      }
      log = read->platform().fileSystem.readFile(uninstall.arguments);
      made.logLines = logLines(log);
      made.reached = true;
      for (const std::string& line : made.logLines) {
        const LogRecord record = parseLogLine(line);
        if (const auto* file = std::get_if<FileRecord>(&record))
          if (!existsOn(read->platform(), file->path))
            report.fail("a file the log names is missing: " + ansiToUtf8(file->path));
      }
      if (round.silent) {
        compareWithTwin(twin, made, report);
        // As an administrator's script removes what it installed: by the quiet command.
        uninstall = sandbox::splitCommandLine(entry->quietUninstallString);
        if (!sandbox::runsOnMachine(read->platform(), uninstall)) {
          report.fail("the uninstall did not run: the entry's QuietUninstallString \"" +
                      ansiToUtf8(entry->quietUninstallString) +
                      "\" names no uninstaller on the machine");
          return false;
        }
      }
    }

    fs::path script;
    if (!round.silent) {
      script = folder / "uninstall.script";
      writeHostFile(script, "answer Yes\nanswer OK\n");
    }
    const int uninstalled = machine.runUninstall(uninstall, script, folder / "uninstall.txt");
    auto read = machine.read();
    if (uninstalled != 0 || entryOf(sandbox::uninstallEntries(*read), settings_)) {
      report.fail("the uninstall did not run (the uninstaller ended with exit code " +
                  std::to_string(uninstalled) + ")");
      return false;
    }
    const MachineSnapshot left = MachineSnapshot::take(*read);
    const std::optional<std::string> setupR = fs::is_regular_file(package_ / "setup.r")
                                                  ? readHostFile(package_ / "setup.r")
                                                  : std::optional<std::string>();
    const ChangeReasons reasons(*read, log, setupR);
    report.heading("  left after the uninstall:");
    for (const std::string& change : compareSnapshots(before, left)) {
      const ChangeRule rule = reasons.ruleFor(changedEntry(change, before, left));
      report.change(change + "\n      " + ruleText(rule));
      if (!keptByRule(rule)) report.fail("a leftover that no rule keeps: " + change);
    }
    return report.passed();
  }

  // Walks the wizard's pages by the round's script, listing them, each with its screenshot where
  // the machine takes them; setup's exit code.
  int walkSetup(TryMachine& machine, const fs::path& folder, const fs::path& screenshots,
                const Round& round, RoundReport& report) const {
    const Walk walk = walkOf(settings_, round);
    std::string pages = "  pages:";
    for (const std::string& page : walk.pages) pages += " " + page + ",";
    report.line(pages.substr(0, pages.size() - 1));
    writeHostFile(folder / "install.script", walk.script);
    const int status =
        machine.runSetup({}, folder / "install.script", folder / "install.txt", screenshots);
    if (machine.takesScreenshots())
      for (std::size_t i = 0; i < walk.pages.size(); ++i) {
        const auto shot = screenshotOf(screenshots / (walk.screenshots[i] + ".bmp"));
        report.line("    " + walk.pages[i] + ": " + (shot ? shot->string() : "no screenshot"));
      }
    return status;
  }

  // A silent round makes what the wizard's round with the same answers made: the same changes to
  // the machine, the same uninstall log.
  static void compareWithTwin(const Twin& twin, const Made& made, RoundReport& report) {
    if (!twin.made || !twin.made->reached) {
      report.line(twin.made ? "  not compared: the wizard's round " + std::to_string(twin.number) +
                                  " ended before its changes"
                            : std::string("  not compared: no round walks the same answers"));
      return;
    }
    report.line("  compared with the wizard's round " + std::to_string(twin.number) +
                ": the changes and the uninstall log");
    failDifferingLines("change", twin.number, twin.made->changes, made.changes, report);
    failDifferingLines("line of the uninstall log", twin.number, twin.made->logLines, made.logLines,
                       report);
  }

  fs::path package_;
  TryMachines& machines_;
  PackageSettings settings_;
};

// The package's settings as setup reads them; none when setup would stop at a field.
// A package with an error of the package check never passes: its errors are listed first, and
// the rounds still run, so that the report shows what they do.
bool checkedClean(const fs::path& package, Report& report) {
  bool clean = true;
  for (const Finding& finding : checkPackage(package))
    if (finding.severity == Severity::Error) {
      if (clean) report.line("== The package check finds errors (vlq-pack check)");
      report.line("  " + ansiToUtf8(formatFinding(finding)));
      clean = false;
    }
  if (!clean) report.line("  FAILED: the package has errors");
  return clean;
}

std::optional<PackageSettings> settingsOf(const fs::path& package, Report& report) {
  PackageSettings settings;
  try {
    readPackageSettings(readHostFile(package / "setup.in1"), settings);
  } catch (const std::exception& error) {
    report.line(std::string("FAILED: setup.in1 cannot be read whole: ") + error.what());
    return std::nullopt;
  }
  return settings;
}

bool runRounds(const fs::path& package, const PackageSettings& settings,
               const std::vector<Round>& rounds, const std::optional<fs::path>& keep,
               TryMachines& machines, Report& report) {
  if (rounds.empty()) {
    report.line("FAILED: nothing to try");
    return false;
  }
  const fs::path base =
      keep ? fs::absolute(*keep)
           : fs::temp_directory_path() / ("vlq-pack-try-" + std::to_string(std::random_device{}()));
  // Without a folder to keep, the screenshots are kept beside the report, in the current folder.
  const fs::path folder = fs::canonical(package);
  const fs::path screenshots = fs::absolute(folder.filename().string() + "-screenshots");
  const Tryer tryer(folder, machines, settings);
  for (const std::string& line : machines.leftOut()) report.line("Not compared: " + line);
  bool passed = true;
  std::vector<Made> made(rounds.size());
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    report.line("== Round " + std::to_string(i + 1) + ": " + roundTitle(rounds[i]));
    RoundReport roundReport(report);
    // A silent round's twin: the walked round before it with the same answers.
    Twin twin;
    Round walked = rounds[i];
    walked.silent = false;
    for (std::size_t j = 0; rounds[i].silent && j < i; ++j)
      if (rounds[j] == walked) twin = {j + 1, &made[j]};
    try {
      const std::string name = "round-" + std::to_string(i + 1);
      passed = tryer.run(base / name, keep ? base / name / "screenshots" : screenshots / name,
                         rounds[i], twin, made[i], roundReport) &&
               passed;
    } catch (const std::exception& error) {
      roundReport.fail(error.what());
      passed = false;
    }
    report.line(roundReport.passed() ? "  passed" : "  failed");
  }
  machines.dropShared();
  if (keep)
    writeHostFile(base / "report.txt", report.text());
  else
    fs::remove_all(base);
  return passed;
}

}  // namespace

bool tryPackage(const fs::path& package, const std::optional<fs::path>& keep, TryMachines& machines,
                std::ostream& out, RoundPlan plan) {
  Report report(out);
  const bool checked = checkedClean(package, report);
  const std::optional<PackageSettings> settings = settingsOf(package, report);
  return settings && runRounds(package, *settings, plan(*settings), keep, machines, report) &&
         checked;
}

}  // namespace vlq::pack
