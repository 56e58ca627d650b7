#pragma once
// The program-wide values of one run of the installer, owned by the run (SetupProgram) and handed
// to the forms by reference. The user's choices themselves stay in the wizard's controls.

#include <cstdint>
#include <string>
#include <vector>

#include "Package/ExtensionList.h"
#include "Package/PackageSettings.h"

namespace vlq {

struct SetupState {
  // Folders, each ending in a backslash; set once at start-up.
  std::string WindowsDir;
  std::string SystemDir;
  std::string PackageDir;

  vlq::PackageSettings PackageSettings;

  // The wizard page shown, 0 to 6 (7 when the install run starts).
  int16_t CurrentPage = 0;
  // Whether the install run ends by offering a restart of Windows.
  bool OfferRestart = false;
  // The button last pressed in the overwrite dialog: 0 overwrite, 1 overwrite all, 2 do not
  // overwrite. Never reset during the run.
  int16_t OverwriteMode = 0;

  // The rows of setup.es: ExtensionCount rows of eleven texts; row r holds record r + 1.
  std::vector<ExtensionRow> ExtensionTable;
  // One flag per entry of ListEstensioni, by list position: set means associate.
  std::vector<bool> ExtensionSelected;
};

}  // namespace vlq
