#pragma once
// What an uninstall leaves on a sandbox machine by the installer's rules (docs/packages.md, "What
// the uninstall leaves"): Zapura.exe with the file type of uninstall logs, the files copied
// straight into the Windows, system or fonts folder, the file types that the extensions'
// associations made, the key of the machine's list of logs, which every installed program shares,
// and the key of the system's list of programs.

#include <string>
#include <vector>

namespace vlq::test {

struct Leftovers {
  std::vector<std::string> straightCopies;  // Windows paths
  std::vector<std::string> fileTypes;       // "txtfileA", keys of HKEY_CLASSES_ROOT

  // Whether a change line of compareSnapshots names one of them.
  bool allows(const std::string& change) const;
};

// The change lines that none of leftovers allows.
std::vector<std::string> beyondLeftovers(const std::vector<std::string>& changes,
                                         const Leftovers& leftovers);

}  // namespace vlq::test
