#include "faults/Replay.h"

#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxShellCommands.h"

namespace vlq::test {

std::optional<std::string> uninstallCommandLine(sandbox::SandboxMachine& machine,
                                                const std::string& logPath) {
  for (const sandbox::UninstallEntry& entry : sandbox::uninstallEntries(machine))
    if (!entry.uninstallString.empty())
      return sandbox::splitCommandLine(entry.uninstallString).arguments;
  try {
    if (machine.platform().fileSystem.probeRead(logPath)) return logPath;
  } catch (const Error&) {
    // there, but not readable: nothing a user could open either
  }
  return std::nullopt;
}

}  // namespace vlq::test
