#pragma once
// The package settings: the 16 fields of setup.in1, in file order, and their reading.

#include <cstdint>
#include <functional>
#include <string>

#include "Package/PackageField.h"

namespace vlq {

struct PackageSettings {
  bool ShowDescription = false;  // flag: the description page is shown, the wizard starts there
  std::string ProgramName;
  std::string ProgramVersion;
  std::string DefaultFolderName;  // the program folder's name under the chosen directory
  std::string DefaultGroupName;   // proposed start-menu group
  int16_t BackdropScheme = 0;     // colour scheme 0 to 6 of the backdrop
  int16_t FileCount = 0;
  int16_t RegistryEntryCount = 0;
  int16_t ShortcutCount = 0;
  int16_t InstallTypeCount = 0;  // 0: no install-type page; 1: two types; 2 or more: three
  std::string InstallTypeCaption1;
  std::string InstallTypeCaption2;
  std::string InstallTypeCaption3;
  int16_t ExtensionCount = 0;  // records of setup.es; greater than 0: the extension page
  bool ShowContract = false;   // flag: setup.ct_ is loaded into the contract page
  bool OfferRestart = false;   // flag: the install run ends by offering a restart

  friend bool operator==(const PackageSettings&, const PackageSettings&) = default;
};

// How many install types the install-type page offers for InstallTypeCount, as the wizard shows
// them: 0 (no page; the first type applies), 2 (a count of 1: the first two) or 3 (any other count,
// a negative one too).
int offeredInstallTypes(int16_t installTypeCount);

// Whether a count of setup.in1 switches its part of the run on: above 0. So FileCount,
// ShortcutCount, ExtensionCount and RegistryEntryCount run their stages, ExtensionCount has
// setup.es read at start-up, and InstallTypeCount gives the install types their captions.
bool countSwitchesOn(int16_t count);

// Whether the wizard shows the extension page: for every ExtensionCount but 0 (a negative count
// shows it with an empty list).
bool extensionPageShown(int16_t extensionCount);

// Reads the first 16 fields of setup.in1 from the file's bytes into settings, in file order. The
// reading stops at the first field that cannot be read (the end of the file, a count that is no
// number or does not fit 16 bits) by throwing; that field and the later ones keep the values they
// had. A flag is set when its field equals the number 1, bare or quoted. onField, when given, hears
// each field read and its line before it is stored, the one that stops the reading included.
void readPackageSettings(const std::string& bytes, PackageSettings& settings,
                         const std::function<void(const PackageField&, int line)>& onField = {});

}  // namespace vlq
