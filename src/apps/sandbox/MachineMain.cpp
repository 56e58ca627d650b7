// vlq-machine: a sandbox machine driven from the shell by a package author.
//
//   vlq-machine new DIR                      lays out a fresh Italian Windows in DIR
//   vlq-machine snapshot DIR FILE            writes what the machine holds into FILE
//   vlq-machine diff DIR FILE [--log LOG [--package FOLDER]]
//                                            what changed since the snapshot in FILE; with the
//                                            copy LOG of an install's uninstall log (and the
//                                            package's host FOLDER, for its setup.r), each change
//                                            with whether the log names it or why it is never
//                                            logged (ChangeReasons.h)
//   vlq-machine programs DIR                 the system's list of uninstallable programs
//   vlq-machine uninstall DIR NAME --script FILE
//                                            runs the UninstallString of the entry NAME (its key
//                                            or its DisplayName), as the Control Panel would
//   vlq-machine open DIR PATH [--script FILE]
//                                            opens a file as the shell would: the command that
//                                            HKEY_CLASSES_ROOT registers for its extension; a
//                                            shortcut opens what it starts
//   vlq-machine reg export DIR [KEY] [FILE]  the registry (or one key and its sub-keys; "" is the
//                                            whole registry) as a .reg in UTF-16, as regedit
//                                            writes it, into FILE or on the standard output (UTF-8
//                                            text there when it is a terminal)
//   vlq-machine reg import DIR FILE.reg      merges a .reg file into the machine's registry; a
//                                            file with a line it cannot read changes nothing
//
// The machine's shell (platform/sandbox/SandboxShellCommands.h) finds and runs the commands: one
// whose program is the machine's Zapura.exe runs the native zapura beside this program on the
// machine, its message boxes answered by the script; any other command is printed, never run.
// Paths on the machine are Windows paths; arguments are UTF-8.
//
// Exit codes: 0 done; uninstall and open end with the exit code of the zapura they ran, and with 10
// when they ran nothing (no entry of that name, no extension, no registered program, a program not
// of this system); 64 a wrong command line (an uninstall without its script too); 1 any other
// failure (a machine or a host file that cannot be used).

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pack/try/ChangeReasons.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/SandboxShellCommands.h"
#include "platform/sandbox/Utf16.h"

namespace {

using vlq::sandbox::MachineSnapshot;
using vlq::sandbox::SandboxMachine;

constexpr int kUsage = 64;
// No command was run: a script cannot take a printed command for a done one.
constexpr int kNotRun = 10;

struct UsageError {
  std::string message;
};

std::string ansi(const std::string& utf8) {
  const auto text = vlq::utf8ToAnsi(utf8);
  if (!text) throw UsageError{"not code-page text: " + utf8};
  return *text;
}

std::unique_ptr<SandboxMachine> openMachine(const std::string& folder) {
  return SandboxMachine::open(std::filesystem::absolute(folder), "");
}

std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw vlq::Error("cannot read " + path);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

void writeHostFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw vlq::Error("cannot write " + path);
}

// A registry file (UTF-16LE after its byte-order mark, CR LF line ends) as text for the terminal:
// UTF-8 with LF line ends.
std::string terminalText(const std::string& registryFile) {
  std::string text = vlq::sandbox::utf16ToUtf8(
      vlq::sandbox::littleEndianToUtf16(std::string_view(registryFile).substr(2)));
  std::erase(text, '\r');
  return text;
}

// Runs a command the machine registers, or prints it when it names no program of this system.
int runCommand(SandboxMachine& machine, const std::string& line,
               const std::optional<std::string>& script) {
  const vlq::sandbox::CommandLine command = vlq::sandbox::splitCommandLine(line);
  if (!vlq::sandbox::runsOnMachine(machine.platform(), command)) {
    std::cout << "not run (no program of this system): " << vlq::ansiToUtf8(line) << '\n';
    return kNotRun;
  }
  std::cout << "running " << vlq::ansiToUtf8(line) << std::endl;
  if (!script) throw UsageError{"the uninstaller asks questions: give --script FILE"};
  return vlq::sandbox::runMachineCommand(machine.folder(), command, *script);
}

int programs(const std::string& folder) {
  auto machine = openMachine(folder);
  for (const vlq::sandbox::UninstallEntry& entry : vlq::sandbox::uninstallEntries(*machine))
    std::cout << vlq::ansiToUtf8(entry.key) << '\n'
              << "  DisplayName: " << vlq::ansiToUtf8(entry.displayName) << '\n'
              << "  UninstallString: " << vlq::ansiToUtf8(entry.uninstallString) << '\n';
  return 0;
}

int uninstall(const std::string& folder, const std::string& name,
              const std::optional<std::string>& script) {
  auto machine = openMachine(folder);
  const std::string wanted = ansi(name);
  for (const vlq::sandbox::UninstallEntry& entry : vlq::sandbox::uninstallEntries(*machine))
    if (vlq::equalsNoCase(entry.key, wanted) || entry.displayName == wanted)
      return runCommand(*machine, entry.uninstallString, script);
  std::cerr << "vlq-machine: no uninstall entry named " << name << '\n';
  return kNotRun;
}

int open(const std::string& folder, const std::string& path,
         const std::optional<std::string>& script) {
  using Outcome = vlq::sandbox::Opening::Outcome;
  auto machine = openMachine(folder);
  const vlq::sandbox::Opening opening = vlq::sandbox::fileOpening(machine->platform(), ansi(path));
  switch (opening.outcome) {
    case Outcome::Command:
      return runCommand(*machine, opening.commandLine, script);
    case Outcome::NoExtension:
      std::cerr << "vlq-machine: " << path << " has no extension\n";
      return kNotRun;
    case Outcome::NoProgram:
      break;
  }
  std::cerr << "vlq-machine: no program is registered for " << path << '\n';
  return kNotRun;
}

int usage() {
  std::cerr << "usage: vlq-machine new DIR | snapshot DIR FILE | programs DIR |\n"
               "       diff DIR FILE [--log LOG [--package FOLDER]] |\n"
               "       uninstall DIR NAME --script FILE | open DIR PATH [--script FILE] |\n"
               "       reg export DIR [KEY] [FILE] | reg import DIR FILE.reg\n"
               "(reg export DIR \"\" FILE writes the whole registry into FILE)\n";
  return kUsage;
}

// What changed since the snapshot; with the install's log (and its package's setup.r), each
// change is followed by whether the log names it, or which change the install never logs.
int diff(const std::string& folder, const std::string& snapshotFile,
         const std::optional<std::string>& log, const std::optional<std::string>& package) {
  auto machine = openMachine(folder);
  const MachineSnapshot before = MachineSnapshot::parse(readHostFile(snapshotFile));
  const MachineSnapshot after = MachineSnapshot::take(*machine);
  std::optional<vlq::pack::ChangeReasons> reasons;
  if (log)
    reasons.emplace(*machine, readHostFile(*log),
                    package ? readHostFile((std::filesystem::path(*package) / "setup.r").string())
                            : std::optional<std::string>());
  for (const std::string& change : compareSnapshots(before, after)) {
    std::cout << change << '\n';
    if (reasons)
      std::cout << "    "
                << vlq::pack::ruleText(
                       reasons->ruleFor(vlq::pack::changedEntry(change, before, after)))
                << '\n';
  }
  return 0;
}

int run(std::vector<std::string> args) {
  std::map<std::string, std::string> options;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--script" || *it == "--log" || *it == "--package") {
      if (std::next(it) == args.end()) throw UsageError{*it + " needs a file"};
      options[*it] = *std::next(it);
      it = args.erase(it, std::next(it, 2));
    } else {
      ++it;
    }
  }
  const auto option = [&](const std::string& name) {
    const auto at = options.find(name);
    return at == options.end() ? std::optional<std::string>() : at->second;
  };
  const std::optional<std::string> script = option("--script");
  if (options.contains("--package") && !options.contains("--log"))
    throw UsageError{"--package goes with --log"};
  if (args.empty()) return usage();
  const std::string& verb = args[0];
  if (verb == "new" && args.size() == 2) {
    openMachine(args[1]);
    return 0;
  }
  if (verb == "snapshot" && args.size() == 3) {
    auto machine = openMachine(args[1]);
    writeHostFile(args[2], MachineSnapshot::take(*machine).text());
    return 0;
  }
  if (verb == "diff" && args.size() == 3)
    return diff(args[1], args[2], option("--log"), option("--package"));
  if (verb == "reg" && args.size() >= 3 && args[1] == "export" && args.size() <= 5) {
    const auto key = vlq::sandbox::utf8ToUtf16(args.size() >= 4 ? args[3] : "");
    if (!key) throw UsageError{"not UTF-8: " + args[3]};
    const std::string file = openMachine(args[2])->registry().exportKey(*key);
    if (args.size() == 5)
      writeHostFile(args[4], file);
    else
      std::cout << (::isatty(STDOUT_FILENO) ? terminalText(file) : file) << std::flush;
    return 0;
  }
  if (verb == "reg" && args.size() == 4 && args[1] == "import") {
    openMachine(args[2])->registry().import(readHostFile(args[3]), args[3]);
    return 0;
  }
  if (verb == "programs" && args.size() == 2) return programs(args[1]);
  if (verb == "uninstall" && args.size() == 3) return uninstall(args[1], args[2], script);
  if (verb == "open" && args.size() == 3) return open(args[1], args[2], script);
  return usage();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "vlq-machine: " << e.message << '\n';
    return kUsage;
  } catch (const std::exception& e) {
    std::cerr << "vlq-machine: " << e.what() << '\n';
    return 1;
  }
}
