// The native entry point of setup: the installer on a sandbox machine, driven by a script.
//
//   VLQ_MACHINE     the machine's host folder; a new folder is laid out as a fresh Italian Windows
//   VLQ_SCRIPT      the script of user actions (forms/script/Script.h)
//   VLQ_TRANSCRIPT  optional: the file that receives the transcript of the run
//
// As the real setup is copied into every package, this program is copied into the package's
// folder inside the machine: its own place in the machine's drives is the package folder. The
// command line is not read.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Setup/wizard/SetupProgram.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"

namespace {

// Exit codes besides the program's own.
constexpr int kSetupFailure = 1;   // the machine, the program's place or the script file
constexpr int kScriptFailure = 2;  // the script could not drive the run (as in the Windows build)

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

int fail(const std::string& message, int code = kSetupFailure) {
  std::cerr << "setup: " << message << '\n';
  return code;
}

int run() {
  const auto machineFolder = environment("VLQ_MACHINE");
  if (!machineFolder) return fail("VLQ_MACHINE must name the folder of a sandbox machine");
  const auto scriptFile = environment("VLQ_SCRIPT");
  if (!scriptFile) return fail("VLQ_SCRIPT must name the script that drives the run");
  const auto transcriptFile = environment("VLQ_TRANSCRIPT");

  std::error_code error;
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
  if (error) return fail("cannot find this program's own file: " + error.message());
  const std::filesystem::path folder =
      std::filesystem::weakly_canonical(std::filesystem::absolute(*machineFolder), error);
  if (error) return fail("cannot find the machine " + *machineFolder + ": " + error.message());

  // Everything that can fail is checked before the machine is laid out or changed.
  try {
    vlq::forms::Script script = vlq::forms::Script::load(*scriptFile);
    std::unique_ptr<vlq::forms::Transcript> transcript =
        transcriptFile ? std::make_unique<vlq::forms::Transcript>(*transcriptFile)
                       : std::make_unique<vlq::forms::Transcript>();
    std::string programPath;
    try {
      programPath = vlq::sandbox::SandboxMachine::windowsPathIn(folder, self);
    } catch (const vlq::Error& e) {
      return fail(std::string("this program has no place in the machine: ") + e.what() +
                  "; copy it into the package's folder inside the machine");
    }
    std::unique_ptr<vlq::sandbox::SandboxMachine> machine;
    try {
      machine = vlq::sandbox::SandboxMachine::open(folder, programPath);
    } catch (const vlq::Error& e) {
      return fail("cannot open the machine " + *machineFolder + ": " + e.what());
    }
    vlq::forms::ScriptHost host(std::move(script), *transcript);
    return vlq::runSetup(machine->platform(), host);
  } catch (const vlq::forms::ScriptFailure& failure) {
    return fail("script failure: " + failure.message, kScriptFailure);
  } catch (const vlq::Error& e) {
    return fail(e.what());
  }
}

}  // namespace

int main() {
  try {
    return run();
  } catch (const vlq::EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& e) {
    return fail(std::string("unexpected failure: ") + e.what());
  }
}
