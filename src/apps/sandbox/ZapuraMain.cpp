// The native entry point of the uninstaller Zapura: the uninstaller on a sandbox machine, driven by
// a script, as if it were C:\WINDOWS\Zapura.exe of that machine.
//
//   VLQ_MACHINE     the machine's host folder
//   VLQ_SCRIPT      the answers to its message boxes (forms/script/Script.h)
//   VLQ_TRANSCRIPT  optional: the file that receives the transcript of the run
//
// Its arguments, joined by blanks, are the command line (the log's path, or a folder ending in a
// backslash).

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Uninstall/UninstallProgram.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"

namespace {

constexpr int kZapuraFailure = 1;  // the machine or the script file
constexpr int kScriptFailure = 2;  // the script could not drive the run

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

int fail(const std::string& message, int code = kZapuraFailure) {
  std::cerr << "zapura: " << message << '\n';
  return code;
}

int run(int argc, char** argv) {
  const auto machineFolder = environment("VLQ_MACHINE");
  if (!machineFolder) return fail("VLQ_MACHINE must name the folder of a sandbox machine");
  const auto scriptFile = environment("VLQ_SCRIPT");
  if (!scriptFile) return fail("VLQ_SCRIPT must name the script that answers the run");
  const auto transcriptFile = environment("VLQ_TRANSCRIPT");

  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  const auto ansi = vlq::utf8ToAnsi(commandLine);
  if (!ansi) return fail("the command line is not code-page text: " + commandLine);

  std::unique_ptr<vlq::sandbox::SandboxMachine> machine;
  try {
    machine = vlq::sandbox::SandboxMachine::open(
        std::filesystem::weakly_canonical(std::filesystem::absolute(*machineFolder)), "");
    machine->setProgramPath(machine->settings().windowsFolder + "\\Zapura.exe");
  } catch (const vlq::Error& e) {
    return fail("cannot open the machine " + *machineFolder + ": " + e.what());
  } catch (const std::filesystem::filesystem_error& e) {
    return fail("cannot open the machine " + *machineFolder + ": " + e.what());
  }

  try {
    vlq::forms::Script script = vlq::forms::Script::load(*scriptFile);
    std::unique_ptr<vlq::forms::Transcript> transcript =
        transcriptFile ? std::make_unique<vlq::forms::Transcript>(*transcriptFile)
                       : std::make_unique<vlq::forms::Transcript>();
    vlq::forms::ScriptHost host(std::move(script), *transcript);
    return vlq::runUninstall(machine->platform(), host, *ansi);
  } catch (const vlq::forms::ScriptFailure& failure) {
    return fail("script failure: " + failure.message, kScriptFailure);
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const vlq::EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& e) {
    return fail(std::string("unexpected failure: ") + e.what());
  }
}
