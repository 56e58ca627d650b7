#pragma once
// How a user undoes an install on a sandbox machine, whatever state it was left in: through the
// system's list of programs when it names an uninstaller, else by opening the log where it lies.

#include <optional>
#include <string>
#include <vector>

#include "platform/sandbox/MachineSnapshot.h"

namespace vlq::sandbox {
class SandboxMachine;
}

namespace vlq::test {

// The uninstaller's command line (as Windows hands it over, without the program): the arguments
// of the UninstallString of the first entry of the list of programs that has one, else the log's
// path when the log is there; nullopt when there is nothing to replay.
std::optional<std::string> uninstallCommandLine(sandbox::SandboxMachine& machine,
                                                const std::string& logPath);

// The changes from before to after (compareSnapshots lines) that leftovers does not list.
std::vector<std::string> changesBeyond(const sandbox::MachineSnapshot& before,
                                       const sandbox::MachineSnapshot& after,
                                       const std::vector<std::string>& leftovers);

}  // namespace vlq::test
