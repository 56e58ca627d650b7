#include "apps/pack/PackTry.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Package/FileList.h"
#include "Package/PackageSettings.h"
#include "Setup/Modulo1.h"
#include "apps/pack/HostFile.h"
#include "apps/pack/TryMachine.h"
#include "apps/sandbox/ChangeReasons.h"
#include "common/UninstallLogRecord.h"
#include "forms/ExitCodes.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxShellCommands.h"
#include "platform/sandbox/ShellLinkFile.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;
using sandbox::MachineSnapshot;
using sandbox::SandboxMachine;

// One install of a round: the install type's option button (none when the package offers no
// types) and whether every extension is left out.
struct Round {
  // A negative number stands for a package without install types; walkOf then leaves the type page
  // out.
  int typeOption = -1;
  std::string typeCaption;
  bool noExtensions = false;
};

// The rounds that the package's settings offer: one per install type (Op_Tipo 0, 1 and, for three
// types, 3), then, when it has extensions, the first type with every extension left out.
std::vector<Round> roundsOf(const PackageSettings& settings) {
  std::vector<Round> rounds;
  const int offered = offeredInstallTypes(settings.InstallTypeCount);
  if (offered == 0) rounds.push_back({});
  // The page shows the settings' captions only for a count above 0.
  const std::string* captions[] = {&settings.InstallTypeCaption1, &settings.InstallTypeCaption2,
                                   &settings.InstallTypeCaption3};
  for (int type = 0; type < offered; ++type)
    rounds.push_back({kInstallTypeKinds[type].option,
                      settings.InstallTypeCount > 0 ? *captions[type] : std::string()});
  if (settings.ExtensionCount > 0) {
    Round without = rounds.front();
    without.noExtensions = true;
    rounds.push_back(without);
  }
  return rounds;
}

// The script that walks the wizard's pages as the settings show them, the pages' names and the
// names of their screenshots (taken as the page is left, its choices made).
struct Walk {
  std::string script;
  std::vector<std::string> pages;
  std::vector<std::string> screenshots;
};

Walk walkOf(const PackageSettings& settings, const Round& round) {
  Walk walk;
  const auto page = [&](const std::string& name, const std::string& shot,
                        const std::string& actions) {
    // The name goes in first, so size() is already this page's number. Without description and
    // contract, the destination folder's picture is "page-1-folder".
    walk.pages.push_back(name);
    walk.screenshots.push_back("page-" + std::to_string(walk.pages.size()) + "-" + shot);
    walk.script += actions + "screenshot " + walk.screenshots.back() + "\nkey Enter\n";
  };
  // The order must be the wizard's own: the script does not name the pages, and each Enter simply
  // moves on to the next one.
  if (settings.ShowDescription) page("description", "description", "");
  if (settings.ShowContract) page("contract (accepted)", "contract", "click O_Accetto(0)\n");
  page("destination folder", "folder", "");
  page("start-menu group", "group", "");
  if (round.typeOption >= 0)
    page("install type \"" + ansiToUtf8(round.typeCaption) + "\"", "type",
         "click Op_Tipo(" + std::to_string(round.typeOption) + ")\n");
  if (settings.ExtensionCount > 0)
    page(round.noExtensions ? "extensions (every one left out)" : "extensions (all chosen)",
         "extensions", round.noExtensions ? "check Ch_NoEstensioni\n" : "");
  page("summary", "summary", "");
  // These answers are for the message boxes after the last page; the second is added only when the
  // settings offer a restart, which it declines.
  walk.script += "answer OK\n";
  if (settings.OfferRestart) walk.script += "answer No\n";
  return walk;
}

bool existsOn(Platform& platform, const std::string& path) {
  try {
    return platform.fileSystem.probeRead(path);
  } catch (const PlatformError&) {
    // A path that the platform reports an error for counts as missing, so it becomes a line of the
    // report and does not end the round.
    return false;
  }
}

// The last message box of a transcript, as the end of a sentence: the message that stopped setup.
std::string lastMessage(const std::string& transcript) {
  // The 7 below is the length of "msgbox ". A last line "msgbox Disk full" gives " after the
  // message Disk full"; without any message the caller's sentence just ends.
  const std::size_t at = transcript.rfind("msgbox ");
  if (at == std::string::npos) return "";
  const std::size_t end = transcript.find('\n', at);
  return " after the message " +
         transcript.substr(at + 7, end == std::string::npos ? end : end - at - 7);
}

// A round's report and its failures.
class RoundReport {
 public:
  explicit RoundReport(std::ostream& out) : out_(out) {}
  void line(const std::string& text) { out_ << text << '\n'; }
  // Only notes the failure; the caller decides whether the round can go on. Nothing sets passed_
  // back to true.
  void fail(const std::string& cause) {
    out_ << "FAILED: " << cause << '\n';
    passed_ = false;
  }
  bool passed() const { return passed_; }

 private:
  std::ostream& out_;
  bool passed_ = true;
};

// The entry of the package's program in the system's list of programs.
const sandbox::UninstallEntry* entryOf(const std::vector<sandbox::UninstallEntry>& entries,
                                       const PackageSettings& settings) {
  // The pointer leads into entries and is valid only as long as that vector. run() keeps the
  // vector in a variable where it uses the entry, and passes a temporary only where it tests for
  // null.
  for (const sandbox::UninstallEntry& entry : entries)
    if (entry.displayName == settings.ProgramName + " " + settings.ProgramVersion) return &entry;
  return nullptr;
}

// What the install made that the shell opens: every shortcut's target, every extension's command.
void openWhatWasMade(SandboxMachine& machine, const std::vector<std::string>& changes,
                     const MachineSnapshot& before, const MachineSnapshot& after,
                     RoundReport& report) {
  Platform& platform = machine.platform();
  for (const std::string& change : changes) {
    if (change[0] == '-') continue;
    // An entry is a kind, a blank and a path, as in "file C:\App\a.lnk", so the text after the
    // first blank is the path. It must have an ANSI form to be looked up on the platform.
    const std::string entry = native::changedEntry(change, before, after);
    const auto ansi = utf8ToAnsi(entry.substr(entry.find(' ') + 1));
    if (!ansi) continue;
    // The size test keeps the subtraction from wrapping round on a path shorter than the ending.
    if (entry.starts_with("file ") && ansi->size() > 4 &&
        equalsNoCase(ansi->substr(ansi->size() - 4), ".lnk")) {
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
    // The first backslash after the extension must be the one before "@", so "...\.txt\@" is taken
    // and "...\.txt\shell\@" is not.
    if (entry.size() > classes.size() &&
        equalsNoCase(std::string_view(entry).substr(0, classes.size()), classes) &&
        entry.ends_with("\\@") && entry.find('\\', classes.size()) == entry.size() - 2) {
      // classes ends with the dot, so the cut starts one character early to keep it. For ".txt"
      // the entry is 5 characters longer than classes, and the length 5 - 1 = 4 gives ".txt".
      const std::string extension =
          entry.substr(classes.size() - 1, entry.size() - classes.size() - 1);
      // The document is not created: documentOpening gets only the registry and this name, whose
      // extension is what matters.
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
    const auto entry = utf8ToAnsi(native::changedEntry(change, before, after));
    if (entry && entry->starts_with("file ") && lowerAnsi(*entry).ends_with(name))
      return entry->substr(5, entry->size() - 5 - name.size() + 1);
  }
  return "";
}

// Every file of Setup.f that the round's install type installs lies where the destination rule
// puts it: a file the install passed over fails the round, whatever its log says.
void checkPackageFiles(SandboxMachine& machine, const std::string& bytes,
                       const std::string& programFolder, const Round& round, RoundReport& report) {
  Platform& platform = machine.platform();
  const int option = round.typeOption < 0 ? 0 : round.typeOption;
  for (const InstallTypeKinds& type : kInstallTypeKinds) {
    if (type.option != option) continue;
    for (const FileEntry& entry : readFileList(bytes)) {
      if (!kindAccepted(entry.FileKind, type.kinds)) continue;
      const std::optional<Destination> destination = destinationOf(
          entry.FileDestination, programFolder, machine.settings().systemFolder + "\\",
          machine.settings().windowsFolder + "\\",
          [&] { return ShellFolderPath(platform.registry, "Fonts"); });
      if (!destination || destination->DestinationFolder.empty()) continue;  // setup names it
      const std::string path = destination->DestinationFolder + entry.FileName;
      if (!existsOn(platform, path))
        report.fail("a file the package holds is missing: " + ansiToUtf8(path));
    }
  }
}

class Tryer {
 public:
  Tryer(fs::path package, TryMachines& machines, PackageSettings settings)
      : package_(std::move(package)), machines_(machines), settings_(std::move(settings)) {}

  bool run(const fs::path& folder, const fs::path& screenshots, const Round& round,
           RoundReport& report) const {
    const std::unique_ptr<TryMachine> machine = machines_.make(folder, package_);

    // The first start lays out what a fresh machine lacks; quitting at once changes nothing on it.
    writeHostFile(folder / "quit.script", "click Cm_Esci\nanswer Yes\n");
    machine->runSetup(folder / "quit.script", folder / "quit.txt", {});
    MachineSnapshot before = MachineSnapshot::take(*machine->read());

    const Walk walk = walkOf(settings_, round);
    std::string pages = "  pages:";
    for (const std::string& page : walk.pages) pages += " " + page + ",";
    report.line(pages.substr(0, pages.size() - 1));
    writeHostFile(folder / "install.script", walk.script);
    const fs::path transcript = folder / "install.txt";
    const int status = machine->runSetup(folder / "install.script", transcript, screenshots);
    if (machine->takesScreenshots())
      for (std::size_t i = 0; i < walk.pages.size(); ++i) {
        const fs::path shot = screenshots / (walk.screenshots[i] + ".bmp");
        report.line("    " + walk.pages[i] + ": " +
                    (fs::is_regular_file(shot) ? shot.string() : "no screenshot"));
      }
    // An install that could not make everything is compared all the same: what it left out, and
    // whether its uninstall undoes the rest.
    if (status != 0)
      report.fail("setup ended with exit code " + std::to_string(status) +
                  lastMessage(readHostFile(transcript)));
    if (status != 0 && status != exitcode::DoneWithFailures) return false;

    std::string log;
    sandbox::CommandLine uninstall;
    {
      auto read = machine->read();
      const MachineSnapshot after = MachineSnapshot::take(*read);
      const std::vector<std::string> changes = compareSnapshots(before, after);
      report.line("  changes:");
      for (const std::string& change : changes) report.line("    " + change);
      openWhatWasMade(*read, changes, before, after, report);
      const std::string programFolder = loggedFolder(changes, before, after);
      if (programFolder.empty()) {
        report.fail("the install wrote no uninstall log");
        return false;
      }
      if (fs::is_regular_file(package_ / "Setup.f"))
        checkPackageFiles(*read, readHostFile(package_ / "Setup.f"), programFolder, round, report);
      const auto entries = sandbox::uninstallEntries(*read);
      const sandbox::UninstallEntry* entry = entryOf(entries, settings_);
      if (!entry) {
        report.fail("no entry in the system's list of programs");
        return false;
      }
      uninstall = sandbox::splitCommandLine(entry->uninstallString);
      if (!sandbox::runsOnMachine(read->platform(), uninstall)) {
        report.fail("the uninstall did not run: " + ansiToUtf8(entry->uninstallString) +
                    " names no uninstaller on the machine");
        return false;
      }
      log = read->platform().fileSystem.readFile(uninstall.arguments);
      for (const std::string& line : logLines(log)) {
        const LogRecord record = parseLogLine(line);
        if (const auto* file = std::get_if<FileRecord>(&record))
          if (!existsOn(read->platform(), file->path))
            report.fail("a file the log names is missing: " + ansiToUtf8(file->path));
      }
    }

    writeHostFile(folder / "uninstall.script", "answer Yes\nanswer OK\n");
    const int uninstalled =
        machine->runUninstall(uninstall, folder / "uninstall.script", folder / "uninstall.txt");
    auto read = machine->read();
    if (uninstalled != 0 || entryOf(sandbox::uninstallEntries(*read), settings_)) {
      report.fail("the uninstall did not run (the uninstaller ended with exit code " +
                  std::to_string(uninstalled) + ")");
      return false;
    }
    const MachineSnapshot left = MachineSnapshot::take(*read);
    const std::optional<std::string> setupR = fs::is_regular_file(package_ / "setup.r")
                                                  ? readHostFile(package_ / "setup.r")
                                                  : std::optional<std::string>();
    const native::ChangeReasons reasons(*read, log, setupR);
    report.line("  left after the uninstall:");
    for (const std::string& change : compareSnapshots(before, left)) {
      const std::string reason = reasons.reasonFor(native::changedEntry(change, before, left));
      report.line("    " + change + "\n      " + reason);
      if (!native::keptByRule(reason)) report.fail("a leftover that no rule keeps: " + change);
    }
    return report.passed();
  }

 private:
  fs::path package_;
  TryMachines& machines_;
  PackageSettings settings_;
};

}  // namespace

bool tryPackage(const fs::path& package, const std::optional<fs::path>& keep, TryMachines& machines,
                std::ostream& report) {
  PackageSettings settings;
  try {
    readPackageSettings(readHostFile(package / "setup.in1"), settings);
  } catch (const std::exception& error) {
    // setup would stop at the same field: no round can be walked.
    report << "FAILED: setup.in1 cannot be read whole: " << error.what() << '\n';
    return false;
  }
  // The random number gives runs without a kept folder different temporary folders.
  const fs::path base =
      keep ? fs::absolute(*keep)
           : fs::temp_directory_path() / ("vlq-pack-try-" + std::to_string(std::random_device{}()));
  // Without a folder to keep, the screenshots are kept beside the report, in the current folder.
  const fs::path folder = fs::canonical(package);
  // The name comes from the canonical path, so a package given as "." still yields its folder's
  // name, for example "demo-screenshots".
  const fs::path screenshots = fs::absolute(folder.filename().string() + "-screenshots");
  const Tryer tryer(folder, machines, settings);
  for (const std::string& line : machines.leftOut()) report << "Not compared: " << line << '\n';
  bool passed = true;
  const std::vector<Round> rounds = roundsOf(settings);
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    report << "== Round " << i + 1 << ": "
           << (rounds[i].typeOption < 0
                   ? std::string("the only install")
                   : "install type \"" + ansiToUtf8(rounds[i].typeCaption) + "\"")
           << (rounds[i].noExtensions ? ", every extension left out" : "") << '\n';
    RoundReport roundReport(report);
    try {
      const std::string name = "round-" + std::to_string(i + 1);
      // run() stands to the left of && so that it is called even after an earlier round has
      // failed.
      passed = tryer.run(base / name, keep ? base / name / "screenshots" : screenshots / name,
                         rounds[i], roundReport) &&
               passed;
    } catch (const std::exception& error) {
      // An exception, such as a script that cannot be written, fails this round only; the loop
      // goes on with the next.
      roundReport.fail(error.what());
      passed = false;
    }
    report << (roundReport.passed() ? "  passed\n" : "  failed\n");
  }
  // Without keep, the screenshots lie outside base and survive this removal; scripts and
  // transcripts go with it.
  if (!keep) fs::remove_all(base);
  return passed;
}

}  // namespace vlq::pack
