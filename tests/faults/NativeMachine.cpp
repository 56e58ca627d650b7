#include "faults/NativeMachine.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>
#include <vector>

#include "faults/Replay.h"
#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"

extern char** environ;

namespace vlq::test {

namespace {

void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // The stream buffers what it is given, so a failed write may show only at the flush.
  if (!file.flush()) throw Error("cannot write " + path.string());
}

}  // namespace

NativeMachine::NativeMachine(const std::map<std::string, std::string>& package,
                             const std::string& packageDir)
    : folder_("vlq-native"), setup_(packageDir + "setup") {
  const auto machine = sandbox::SandboxMachine::open(folder(), "");
  for (std::size_t end = packageDir.find('\\', 3); end != std::string::npos;
       end = packageDir.find('\\', end + 1)) {
    try {
      machine->platform().fileSystem.createFolder(packageDir.substr(0, end));
    } catch (const PlatformError&) {
      // there already
    }
  }
  for (const auto& [name, bytes] : package)
    writeHostFile(machine->hostPath(packageDir + name), bytes);
  std::filesystem::copy_file(VLQ_SETUP_PROGRAM, machine->hostPath(setup_));
}

std::filesystem::path NativeMachine::drive(char letter) const {
  return sandbox::SandboxMachine::open(folder(), "")->hostPath(std::string(1, letter) + ":\\");
}

sandbox::MachineSnapshot NativeMachine::snapshot() const {
  return sandbox::MachineSnapshot::take(*sandbox::SandboxMachine::open(folder(), ""));
}

NativeMachine::Outcome NativeMachine::runSetup(const std::string& script,
                                               std::optional<std::chrono::microseconds> killAfter) {
  // Where the drives lie now: a test may have moved one.
  return run(sandbox::SandboxMachine::open(folder(), "")->hostPath(setup_), "", script, killAfter);
}

std::optional<NativeMachine::Outcome> NativeMachine::uninstall(const std::string& logPath,
                                                               const std::string& answers) {
  std::optional<std::string> commandLine;
  {
    const auto machine = sandbox::SandboxMachine::open(folder(), "");
    commandLine = uninstallCommandLine(*machine, logPath);
  }
  if (!commandLine) return std::nullopt;
  return run(VLQ_ZAPURA_PROGRAM, *commandLine, answers, std::nullopt);
}

NativeMachine::Outcome NativeMachine::run(const std::filesystem::path& program,
                                          const std::string& arguments, const std::string& script,
                                          std::optional<std::chrono::microseconds> killAfter) {
  const std::filesystem::path scriptFile = folder() / "run.script";
  const std::filesystem::path transcriptFile = folder() / "run.transcript";
  writeHostFile(scriptFile, script);
  std::filesystem::remove(transcriptFile);
  std::vector<std::string> env = {"VLQ_MACHINE=" + folder().string(),
                                  "VLQ_SCRIPT=" + scriptFile.string(),
                                  "VLQ_TRANSCRIPT=" + transcriptFile.string()};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("VLQ_", 0) != 0) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program.string(), argument = arguments;
  std::vector<char*> argv = {path.data()};
  if (!argument.empty()) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw Error("cannot start " + path);
  Outcome outcome;
  if (killAfter) {
    std::this_thread::sleep_for(*killAfter);
    siginfo_t ended{};
    ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT);
    outcome.killed = ended.si_pid == 0 && ::kill(pid, SIGKILL) == 0;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  outcome.transcript = readHostFile(transcriptFile);
  return outcome;
}

}  // namespace vlq::test
