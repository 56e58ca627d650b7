#include "Setup/PackageSettings.h"

#include "Setup/PackageFieldReader.h"

namespace vlq {

void readPackageSettings(const std::string& bytes, PackageSettings& s) {
  PackageFieldReader reader(bytes);
  const auto flag = [&](bool& field) { field = reader.read().equalsNumber(1); };
  const auto text = [&](std::string& field) { field = reader.read().toText(); };
  const auto count = [&](int16_t& field) { field = reader.read().toInt16(); };

  flag(s.ShowDescription);
  text(s.ProgramName);
  text(s.ProgramVersion);
  text(s.DefaultFolderName);
  text(s.DefaultGroupName);
  count(s.BackdropScheme);
  count(s.FileCount);
  count(s.RegistryEntryCount);
  count(s.ShortcutCount);
  count(s.InstallTypeCount);
  text(s.InstallTypeCaption1);
  text(s.InstallTypeCaption2);
  text(s.InstallTypeCaption3);
  count(s.ExtensionCount);
  flag(s.ShowContract);
  flag(s.OfferRestart);
}

}  // namespace vlq
