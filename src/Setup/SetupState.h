#pragma once
// The program-wide values of one run of the installer, owned by the run (SetupProgram) and handed
// to the forms by reference. The user's choices themselves stay in the wizard's controls.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Setup/PackageSettings.h"

namespace vlq {

// The columns of a row of setup.es.
namespace extcol {
constexpr int Target = 0;  // FileNumber of the installed file that opens the extension
constexpr int Name = 1;    // the extension with its leading dot
constexpr int TypeDescription = 2;
constexpr int IconIndex = 3;
constexpr int ShowExtensionCode = 4;  // "6": AlwaysShowExt
constexpr int Verb1 = 5;
constexpr int Verb1Arguments = 6;
constexpr int Verb2 = 7;
constexpr int Verb2Arguments = 8;
constexpr int Verb3 = 9;
constexpr int Verb3Arguments = 10;
constexpr int Count = 11;
}  // namespace extcol

using ExtensionRow = std::array<std::string, extcol::Count>;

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
