// vlq-machine: a sandbox machine driven from the shell by a package author.
//
//   vlq-machine new DIR                      lays out a fresh Italian Windows in DIR
//   vlq-machine snapshot DIR FILE            writes what the machine holds into FILE
//   vlq-machine diff DIR FILE                what changed since the snapshot in FILE
//   vlq-machine programs DIR                 the system's list of uninstallable programs
//   vlq-machine uninstall DIR NAME --script FILE
//                                            runs the UninstallString of the entry NAME (its key
//                                            or its DisplayName), as the Control Panel would
//   vlq-machine open DIR PATH [--script FILE]
//                                            opens a file as the shell would: the command that
//                                            HKEY_CLASSES_ROOT registers for its extension; a
//                                            shortcut opens what it starts
//   vlq-machine reg export DIR [KEY]         the registry (or one key and its sub-keys) as a .reg,
//                                            on the standard output
//   vlq-machine reg import DIR FILE.reg      merges a .reg file into the machine's registry; a
//                                            file with a line it cannot read changes nothing
//
// A command whose program is the machine's Zapura.exe runs the native zapura beside this program
// on the machine, its message boxes answered by the script; any other command is printed, never
// run. Paths on the machine are Windows paths; arguments are UTF-8.

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"
#include "platform/Shell.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/ShellLinkFile.h"
#include "platform/sandbox/Utf16.h"

extern char** environ;

namespace {

using vlq::sandbox::MachineSnapshot;
using vlq::sandbox::SandboxMachine;

constexpr int kUsage = 64;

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

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return vlq::lowerAnsi(x) == vlq::lowerAnsi(y);
         });
}

// A command line split into its program and the rest, as Windows reads an unquoted one: the
// program runs to ".exe" followed by a blank or the end; a quoted program to its closing quote.
struct Command {
  std::string program, arguments;
};

Command splitCommand(const std::string& line) {
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string::npos) return {line.substr(1), ""};
    const std::size_t rest = line.find_first_not_of(' ', close + 1);
    return {line.substr(1, close - 1), rest == std::string::npos ? "" : line.substr(rest)};
  }
  for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
    if (equalsIgnoringCase(line.substr(at, 4), ".exe") &&
        (at + 4 == line.size() || line[at + 4] == ' ')) {
      const std::size_t rest = line.find_first_not_of(' ', at + 4);
      return {line.substr(0, at + 4), rest == std::string::npos ? "" : line.substr(rest)};
    }
  }
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

bool isUninstaller(SandboxMachine& machine, const std::string& program) {
  const std::size_t slash = program.find_last_of('\\');
  const std::string name = slash == std::string::npos ? program : program.substr(slash + 1);
  if (!equalsIgnoringCase(name, vlq::kUninstallerFileName)) return false;
  try {
    return machine.platform().fileSystem.probeRead(program);
  } catch (const vlq::PlatformError&) {
    return false;
  }
}

// Runs the native zapura on the machine with the command line; returns its exit code.
int runZapura(const std::string& machineFolder, const std::string& commandLine,
              const std::optional<std::string>& script) {
  if (!script) throw UsageError{"the uninstaller asks questions: give --script FILE"};
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  const std::string zapura = (self.parent_path() / "zapura").string();
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("VLQ_MACHINE=", 0) != 0 && entry.rfind("VLQ_SCRIPT=", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("VLQ_MACHINE=" + std::filesystem::absolute(machineFolder).string());
  env.push_back("VLQ_SCRIPT=" + std::filesystem::absolute(*script).string());
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string arg0 = zapura;
  std::string arg1 = vlq::ansiToUtf8(commandLine);
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, zapura.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    throw vlq::Error("cannot start " + zapura);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a command the machine registers, or prints it when it names no program of this system.
int runCommand(SandboxMachine& machine, const std::string& machineFolder, const std::string& line,
               const std::optional<std::string>& script) {
  const Command command = splitCommand(line);
  if (isUninstaller(machine, command.program)) {
    std::cout << "running " << vlq::ansiToUtf8(line) << '\n';
    return runZapura(machineFolder, command.arguments, script);
  }
  std::cout << "not run (no program of this system): " << vlq::ansiToUtf8(line) << '\n';
  return 0;
}

bool hasExtension(const std::string& path, std::string_view extension) {
  return path.size() >= extension.size() &&
         equalsIgnoringCase(std::string_view(path).substr(path.size() - extension.size()),
                            extension);
}

// The names of the uninstall entries, from the machine's registry (those the ANSI functions can
// name).
std::vector<std::string> uninstallEntries(SandboxMachine& machine) {
  std::vector<std::string> names;
  for (const std::u16string& name : machine.registry().subKeyNames(
           u"HKEY_LOCAL_MACHINE\\" + vlq::sandbox::ansiToUtf16(vlq::kUninstallListKey)))
    if (vlq::sandbox::hasAnsiForm(name)) names.push_back(vlq::sandbox::utf16ToAnsi(name));
  return names;
}

std::string entryValue(SandboxMachine& machine, const std::string& entry, const char* name) {
  return vlq::RegistryText(machine.platform().registry, vlq::regroot::LocalMachine,
                           std::string(vlq::kUninstallListKey) + "\\" + entry, name);
}

int programs(const std::string& folder) {
  auto machine = openMachine(folder);
  for (const std::string& entry : uninstallEntries(*machine)) {
    std::cout << vlq::ansiToUtf8(entry) << '\n'
              << "  DisplayName: " << vlq::ansiToUtf8(entryValue(*machine, entry, "DisplayName"))
              << '\n'
              << "  UninstallString: "
              << vlq::ansiToUtf8(entryValue(*machine, entry, "UninstallString")) << '\n';
  }
  return 0;
}

int uninstall(const std::string& folder, const std::string& name,
              const std::optional<std::string>& script) {
  auto machine = openMachine(folder);
  const std::string wanted = ansi(name);
  for (const std::string& entry : uninstallEntries(*machine)) {
    if (!equalsIgnoringCase(entry, wanted) && entryValue(*machine, entry, "DisplayName") != wanted)
      continue;
    return runCommand(*machine, folder, entryValue(*machine, entry, "UninstallString"), script);
  }
  std::cerr << "vlq-machine: no uninstall entry named " << name << '\n';
  return 1;
}

int open(const std::string& folder, const std::string& path,
         const std::optional<std::string>& script) {
  auto machine = openMachine(folder);
  vlq::Registry& registry = machine->platform().registry;
  std::string file = ansi(path);
  // A shortcut opens what it starts: a program with its arguments, or a document by its type.
  if (hasExtension(file, ".lnk")) {
    const vlq::sandbox::ShellLinkContent link =
        vlq::sandbox::readShellLink(machine->platform().fileSystem.readFile(file));
    if (vlq::shortcut::isProgram(link.target)) {
      const std::string line = link.target + (link.arguments.empty() ? "" : " " + link.arguments);
      return runCommand(*machine, folder, line, script);
    }
    file = link.target;
  }
  const std::size_t slash = file.find_last_of('\\');
  const std::size_t dot = file.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    std::cerr << "vlq-machine: " << path << " has no extension\n";
    return 1;
  }
  const std::string type = vlq::ClassDefaultValue(registry, file.substr(dot));
  const std::string verb = vlq::ClassDefaultValue(registry, type + "\\shell");
  const std::string command =
      type.empty()
          ? ""
          : vlq::ClassDefaultValue(
                registry, type + "\\shell\\" + (verb.empty() ? "open" : verb) + "\\command");
  if (command.empty()) {
    std::cerr << "vlq-machine: no program is registered for " << path << '\n';
    return 1;
  }
  std::string line = command;
  for (std::size_t at = line.find("%1"); at != std::string::npos;
       at = line.find("%1", at + file.size()))
    line.replace(at, 2, file);
  return runCommand(*machine, folder, line, script);
}

int usage() {
  std::cerr << "usage: vlq-machine new DIR | snapshot DIR FILE | diff DIR FILE | programs DIR |\n"
               "       uninstall DIR NAME --script FILE | open DIR PATH [--script FILE] |\n"
               "       reg export DIR [KEY] | reg import DIR FILE.reg\n";
  return kUsage;
}

int run(std::vector<std::string> args) {
  std::optional<std::string> script;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--script") {
      if (std::next(it) == args.end()) throw UsageError{"--script needs a file"};
      script = *std::next(it);
      it = args.erase(it, std::next(it, 2));
    } else {
      ++it;
    }
  }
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
  if (verb == "diff" && args.size() == 3) {
    auto machine = openMachine(args[1]);
    const MachineSnapshot before = MachineSnapshot::parse(readHostFile(args[2]));
    for (const std::string& change : compareSnapshots(before, MachineSnapshot::take(*machine)))
      std::cout << change << '\n';
    return 0;
  }
  if (verb == "reg" && args.size() >= 3 && args[1] == "export" && args.size() <= 4) {
    const auto key = vlq::sandbox::utf8ToUtf16(args.size() == 4 ? args[3] : "");
    if (!key) throw UsageError{"not UTF-8: " + args[3]};
    std::cout << openMachine(args[2])->registry().exportKey(*key) << std::flush;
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
