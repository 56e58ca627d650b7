#pragma once
// How a user undoes an install on a sandbox machine, whatever state it was left in: through the
// system's list of programs when it names an uninstaller, else by opening the log where it lies;
// and what may stay after that replay.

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

// The objects that the replay of the log at logPath passes over, by the uninstaller's own rule
// (a log that the list of programs does not name acts only in its own folder), as snapshot
// names: a file or folder record's object, an association record's extension value, a key
// record's key with what lies below it. Everything the log names, when the log is refused.
// Read before the replay, which deletes the log.
struct PassedOver {
  std::vector<std::string> names;     // "file C:\...", "folder C:\...\", "value HKEY_...\.ext\@"
  std::vector<std::string> subtrees;  // "HKEY_LOCAL_MACHINE\Key": its key, sub-keys and values
  std::vector<std::string> folders;   // the paths of all the log's folder records
  bool refused = false;               // the uninstaller refuses the log
};
PassedOver passedOver(sandbox::SandboxMachine& machine, const std::string& logPath);

// The script of the uninstaller's run: the confirmation answered Yes and the final message OK, or
// the invalid-file message of a refused log answered OK.
std::string replayAnswers(const PassedOver& passed);

// The changes from before to after (compareSnapshots lines) that neither leftovers lists nor the
// passed-over objects name.
std::vector<std::string> changesBeyond(const sandbox::MachineSnapshot& before,
                                       const sandbox::MachineSnapshot& after,
                                       const std::vector<std::string>& leftovers,
                                       const PassedOver& passed = {});

}  // namespace vlq::test
