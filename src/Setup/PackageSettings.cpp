#include "Setup/PackageSettings.h"

#include "Setup/PackageFieldReader.h"

namespace vlq {

void readPackageSettings(const std::string& bytes, PackageSettings& s,
                         const std::function<void(const PackageField&, int line)>& onField) {
  PackageFieldReader reader(bytes);
  const auto next = [&] {
    PackageField field = reader.read();
    if (onField) onField(field, reader.line());
    return field;
  };
  // A flag never fails on its content: an empty field or other text just gives false.
  const auto flag = [&](bool& field) { field = next().equalsNumber(1); };
  const auto text = [&](std::string& field) { field = next().toText(); };
  // toInt16 finishes before the assignment, so a throw leaves the member as it was.
  const auto count = [&](int16_t& field) { field = next().toInt16(); };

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

int offeredInstallTypes(int16_t installTypeCount) {
  if (installTypeCount == 0) return 0;
  return installTypeCount == 1 ? 2 : 3;
}

}  // namespace vlq
