#pragma once
// What the package says a round's install makes, looked for on the machine after the install:
// every file of Setup.f that the round's install type installs, at the place the destination rule
// gives it, with its data file's bytes; every shortcut of Setup.l whose target is installed, in
// its folder, starting that target; every association of setup.es (when the round chooses the
// extensions) as the association stage writes it; every value of setup.r with its type and data.
// The package's lists are read with the installer's own readers, in the order its stages read
// them, so that a later write of the same value is the one looked for.

#include <filesystem>
#include <string>
#include <vector>

#include "Pack/try/TryPlan.h"
#include "Package/PackageSettings.h"

namespace vlq::sandbox {
class SandboxMachine;
}

namespace vlq::pack {

// The causes of the round's failure, one a line ("a file the package holds is missing: PATH",
// ...): none when the machine holds everything. package: the package on the host; programFolder:
// the program folder of the install, with its final backslash.
std::vector<std::string> missingFromMachine(const std::filesystem::path& package,
                                            const PackageSettings& settings, const Round& round,
                                            const std::string& programFolder,
                                            sandbox::SandboxMachine& machine);

}  // namespace vlq::pack
