// The registry additions: the values of setup.r, written in file order under the roots and with
// the types their codes name. The log does not name them: they stay after an uninstall. A value
// the machine does not take is named among what the run could not make.

#include <cstdint>
#include <string>
#include <vector>

#include "Package/PackageCodes.h"
#include "Package/RegistryAdditions.h"
#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/install/InstallRun.h"
#include "common/RunLog.h"
#include "common/ErrorModes.h"

namespace vlq {

namespace {

// A value of setup.r as the run's last message names it: its root, key and name.
std::string registryValueName(const RegistryAddition& addition) {
  std::string root = "HKEY_?";
  for (const RegistryRootCode& code : kRegistryRootCodes)
    if (code.root == addition.root) root = code.name;
  return root + "\\" + addition.keyPath + "\\" + addition.valueName;
}

}  // namespace

void addRegistryValues(InstallRun& run) {
  run.showStep("Aggiunte al Registro ...");
  const SetupState& s = run.state();
  if (!countSwitchesOn(s.PackageSettings.RegistryEntryCount)) return;
  Platform& platform = run.platform();

  std::vector<RegistryAddition> additions;
  skipStep([&] { additions = readRegistryAdditions(run.packageList("setup.r")); });
  for (const RegistryAddition& addition : additions) {
    // A key or value the machine refuses is named among what the run could not make; a value its
    // type cannot convert is one the package does not give, and is left out as the rules say.
    uint32_t code = 0;
    skipStep([&] { code = CreateRegistryKey(platform.registry, addition.keyPath, addition.root); });
    skipStep([&] {
      code |= SetRegistryValue(platform.registry, addition.root, addition.keyPath,
                               addition.valueName, addition.data, addition.type);
    });
    if (code != 0)
      run.missing(registryValueName(addition));
    else
      run.program.runLog().line("Valore del Registro: " + registryValueName(addition));
  }
}

}  // namespace vlq
