#include "apps/sandbox/NativeRun.h"

#include <cstdlib>
#include <iostream>
#include <optional>

#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Errors.h"

namespace vlq::native {

namespace {

// A variable set to an empty text counts as unset, so an empty VLQ_TRANSCRIPT gives a run that
// keeps no transcript.
std::optional<std::string> environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

}  // namespace

int runNative(const std::string& name, const std::string& scriptPurpose,
              const MachineOpener& openMachine, const Program& program, bool scriptNeeded) {
  const auto fail = [&](const std::string& message, int code = exitcode::HostFailure) {
    std::cerr << name << ": " << message << '\n';
    return code;
  };
  try {
    const auto machineFolder = environment("VLQ_MACHINE");
    if (!machineFolder) return fail("VLQ_MACHINE must name the folder of a sandbox machine");
    const auto scriptFile = environment("VLQ_SCRIPT");
    if (!scriptFile && scriptNeeded)
      return fail("VLQ_SCRIPT must name the script that " + scriptPurpose);
    const auto transcriptFile = environment("VLQ_TRANSCRIPT");

    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(std::filesystem::absolute(*machineFolder), error);
    if (error) return fail("cannot find the machine " + *machineFolder + ": " + error.message());

    forms::Script script = scriptFile ? forms::Script::load(*scriptFile) : forms::Script::parse("");
    const std::unique_ptr<forms::Transcript> transcript =
        transcriptFile ? std::make_unique<forms::Transcript>(*transcriptFile)
                       : std::make_unique<forms::Transcript>(forms::Transcript::Keeping::Nothing);
    std::unique_ptr<sandbox::SandboxMachine> machine;
    try {
      machine = openMachine(folder);
    } catch (const Error& e) {
      return fail("cannot open the machine " + *machineFolder + ": " + e.what());
    }
    forms::ScriptHost host(std::move(script), *transcript);
    return program(machine->platform(), host);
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

}  // namespace vlq::native
