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

// What is wrong with the uninstaller an install left: an entry of the list of programs whose
// command starts no uninstaller on the machine, or a copy in the Windows folder that is not the
// package's Un.e byte for byte (one torn by a kill or a full disk). Empty when nothing is.
std::string uninstallerProblems(sandbox::SandboxMachine& machine, const std::string& unE);

// The objects that the replay of the log at logPath passes over, as snapshot names: a file or
// folder record's object, an association record's extension value, a key record's key with what
// lies below it. A log of this machine (the installers' list of logs or an entry of the list of
// programs names it) is replayed whole, but for what lies through a link; any other log acts only
// inside its own folder (a shortcut of it when its target lies there), and nowhere in a drive's
// root, the Windows folder, a shell folder or the programs' folder itself; it is refused when it
// may act on none of its records. A record whose path climbs is always passed over. A log that
// holds no folder record (or none) leaves its folder (made before the log) and, refused, itself.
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
