// The registry additions: the values of setup.r, written in file order under the roots and with
// the types their codes name. The log does not name them: they stay after an uninstall.

#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/RegistryAdditions.h"
#include "Setup/SetupState.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"

namespace vlq {

void addRegistryValues(InstallRun& run) {
  run.showStep("Aggiunte al Registro ...");
  const SetupState& s = run.state();
  if (s.PackageSettings.RegistryEntryCount <= 0) return;
  Platform& platform = run.platform();

  std::vector<RegistryAddition> additions;
  skipStep([&] {
    additions = readRegistryAdditions(platform.fileSystem.readFile(s.PackageDir + "setup.r"));
  });
  for (const RegistryAddition& addition : additions) {
    skipStep([&] { CreateRegistryKey(platform.registry, addition.keyPath, addition.root); });
    skipStep([&] {
      SetRegistryValue(platform.registry, addition.root, addition.keyPath, addition.valueName,
                       addition.data, addition.type);
    });
  }
}

}  // namespace vlq
