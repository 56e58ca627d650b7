#pragma once
// The frame that the native programs share: a sandbox machine named by VLQ_MACHINE, the script host
// driven by VLQ_SCRIPT, the transcript VLQ_TRANSCRIPT (optional), and the exit codes. Everything
// that can fail is checked before the machine is opened (and so before a new one is laid out).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "forms/Host.h"
#include "platform/ExitCodes.h"
#include "platform/Platform.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::native {

// A failure found before the run, with the message that explains it.
struct RunRefused {
  std::string message;
};

// Opens the machine in a folder (throws RunRefused or vlq::Error).
using MachineOpener =
    std::function<std::unique_ptr<sandbox::SandboxMachine>(const std::filesystem::path& folder)>;
using Program = std::function<int(Platform& platform, forms::Host& host)>;

// Runs program on the machine under the script host; messages go to the standard error after
// "name: ". Besides the program's own exit codes: exitcode::HostFailure when the run cannot start
// (the machine, the program's place, the script or transcript), exitcode::ScriptFailure when the
// script cannot drive it. scriptPurpose says what the script is for, in the message of a missing
// VLQ_SCRIPT. A run that asks nothing (a silent one) needs no script: without scriptNeeded, a
// missing VLQ_SCRIPT is an empty script.
int runNative(const std::string& name, const std::string& scriptPurpose,
              const MachineOpener& openMachine, const Program& program, bool scriptNeeded = true);

}  // namespace vlq::native
