#include "faults/Replay.h"

#include <algorithm>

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

std::vector<std::string> changesBeyond(const sandbox::MachineSnapshot& before,
                                       const sandbox::MachineSnapshot& after,
                                       const std::vector<std::string>& leftovers) {
  std::vector<std::string> beyond;
  for (const std::string& change : compareSnapshots(before, after))
    if (std::find(leftovers.begin(), leftovers.end(), change) == leftovers.end())
      beyond.push_back(change);
  return beyond;
}

}  // namespace vlq::test
