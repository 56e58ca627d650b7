#include "apps/sandbox/NativeRun.h"

#include <cstdlib>
#include <iostream>
#include <functional>
#include <optional>

#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Errors.h"

namespace vlq::native {

namespace {

std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

// The frame of both: the machine and the transcript checked and opened, then the run. script is
// set for a scripted run, whose script is loaded before the machine is opened.
int runOnMachine(const std::string& name, const std::optional<std::string>& scriptPurpose,
                 const MachineOpener& openMachine,
                 const std::function<int(Platform&, forms::Transcript&, forms::Script*)>& run) {
  const auto fail = [&](const std::string& message, int code = exitcode::HostFailure) {
    std::cerr << name << ": " << message << '\n';
    return code;
  };
  try {
    const auto machineFolder = environment("VLQ_MACHINE");
    if (!machineFolder) return fail("VLQ_MACHINE must name the folder of a sandbox machine");
    std::optional<std::string> scriptFile;
    if (scriptPurpose) {
      scriptFile = environment("VLQ_SCRIPT");
      if (!scriptFile) return fail("VLQ_SCRIPT must name the script that " + *scriptPurpose);
    }
    const auto transcriptFile = environment("VLQ_TRANSCRIPT");

    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(*machineFolder), error);
    if (error) return fail("cannot find the machine " + *machineFolder + ": " + error.message());

    std::optional<forms::Script> script;
    if (scriptFile) script = forms::Script::load(*scriptFile);
    const std::unique_ptr<forms::Transcript> transcript =
        transcriptFile ? std::make_unique<forms::Transcript>(*transcriptFile)
                       : std::make_unique<forms::Transcript>(forms::Transcript::Keeping::Nothing);
    std::unique_ptr<sandbox::SandboxMachine> machine;
    try {
      machine = openMachine(folder);
    } catch (const Error& e) {
      return fail("cannot open the machine " + *machineFolder + ": " + e.what());
    }
    return run(machine->platform(), *transcript, script ? &*script : nullptr);
  } catch (const RunRefused& refused) {
    return fail(refused.message);
  } catch (const forms::ScriptFailure& failure) {
    return fail("script failure: " + failure.message, exitcode::ScriptFailure);
  } catch (const EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}

}  // namespace

int runNative(const std::string& name, const std::string& scriptPurpose,
              const MachineOpener& openMachine, const Program& program) {
  return runOnMachine(name, scriptPurpose, openMachine,
                      [&](Platform& platform, forms::Transcript& transcript, forms::Script* script) {
                        forms::ScriptHost host(std::move(*script), transcript);
                        return program(platform, host);
                      });
}

int runNativeUnattended(const std::string& name, const MachineOpener& openMachine,
                        const UnattendedProgram& program) {
  return runOnMachine(
      name, std::nullopt, openMachine,
      [&](Platform& platform, forms::Transcript& transcript, forms::Script*) {
        return program(platform, transcript);
      });
}

}  // namespace vlq::native
