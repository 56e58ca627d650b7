#include "Pack/DescribedFinding.h"

#include <string_view>
#include <vector>

#include "Package/PackageFormat.h"
#include "platform/Ansi.h"

namespace vlq::pack {

namespace {

// The description's field that a package field is written from, the package's fields named by the
// package layout's tables; an empty package field stands for the whole file, or for any field the
// table does not name.
struct Origin {
  const char* file;
  const char* field;
  const char* from;
};

constexpr Origin kOrigins[] = {
    {"setup.in1", kSettingsFields[in1::ShowDescription].name, "program.description"},
    {"setup.in1", kSettingsFields[in1::ProgramName].name, "program.name"},
    {"setup.in1", kSettingsFields[in1::ProgramVersion].name, "program.version"},
    {"setup.in1", kSettingsFields[in1::DefaultFolderName].name, "program.folder"},
    {"setup.in1", kSettingsFields[in1::DefaultGroupName].name, "program.group"},
    {"setup.in1", kSettingsFields[in1::BackdropScheme].name, "program.backdrop"},
    {"setup.in1", kSettingsFields[in1::FileCount].name, "file"},
    {"setup.in1", kSettingsFields[in1::RegistryEntryCount].name, "registry"},
    {"setup.in1", kSettingsFields[in1::ShortcutCount].name, "shortcut"},
    {"setup.in1", kSettingsFields[in1::ExtensionCount].name, "extension"},
    {"setup.in1", kSettingsFields[in1::ShowContract].name, "program.contract"},
    {"setup.in1", kSettingsFields[in1::OfferRestart].name, "program.restart"},
    {"setup.in1", "", "install_types"},  // InstallTypeCount and the captions
    {"setup.tx_", "", "program.description"},
    {"setup.ct_", "", "program.contract"},
    {"setup.fig", "", "program.picture"},
    {"Un.e", "", "program.uninstaller"},
    {kFileList.file, kFileFields[filecol::Number].name, "file.source"},
    {kFileList.file, kFileFields[filecol::Name].name, "file.name"},
    {kFileList.file, kFileFields[filecol::Destination].name, "file.path"},
    {kFileList.file, kFileFields[filecol::Kind].name, "file.types"},
    {kFileList.file, "", "file"},
    {kShortcutList.file, kShortcutFields[shortcutcol::Target].name, "shortcut.target"},
    {kShortcutList.file, kShortcutFields[shortcutcol::Name].name, "shortcut.name"},
    {kShortcutList.file, kShortcutFields[shortcutcol::Arguments].name, "shortcut.arguments"},
    {kShortcutList.file, kShortcutFields[shortcutcol::Location].name, "shortcut.location"},
    {kShortcutList.file, "", "shortcut"},
    {kExtensionList.file, kExtensionFields[extcol::Target].name, "extension.target"},
    {kExtensionList.file, kExtensionFields[extcol::Name].name, "extension.extension"},
    {kExtensionList.file, kExtensionFields[extcol::TypeDescription].name, "extension.description"},
    {kExtensionList.file, kExtensionFields[extcol::IconIndex].name, "extension.icon_index"},
    {kExtensionList.file, kExtensionFields[extcol::ShowExtensionCode].name,
     "extension.always_show_extension"},
    {kExtensionList.file, "", "extension.verbs"},
    {kRegistryList.file, kRegistryFields[regcol::Root].name, "registry.root"},
    {kRegistryList.file, kRegistryFields[regcol::Key].name, "registry.key"},
    {kRegistryList.file, kRegistryFields[regcol::Name].name, "registry.name"},
    {kRegistryList.file, kRegistryFields[regcol::Data].name, "registry.data"},
    {kRegistryList.file, kRegistryFields[regcol::Type].name, "registry.type"},
    {kRegistryList.file, "", "registry"},
};

std::string originOf(const Finding& f) {
  for (const Origin& origin : kOrigins)
    if (f.file == origin.file && (f.field == origin.field || *origin.field == '\0'))
      return origin.from;
  return "";
}

// The places and the table's line of the record on a line of a list, when there is one.
template <typename Record>
void recordAt(const std::vector<Record>& records, int line, const Places*& places, int& at) {
  if (line < 1 || static_cast<std::size_t>(line) > records.size()) return;
  places = &records[static_cast<std::size_t>(line) - 1].places;
  at = records[static_cast<std::size_t>(line) - 1].line;
}

}  // namespace

Finding describedFinding(const Description& d, const std::string& descriptionFile,
                         const Finding& f) {
  std::string field = originOf(f);
  const Places* places = &d.places;
  int line = 0;
  if (f.file == "Setup.f") recordAt(d.files, f.line, places, line);
  if (f.file == "Setup.l") recordAt(d.shortcuts, f.line, places, line);
  if (f.file == "setup.es") recordAt(d.extensions, f.line, places, line);
  if (f.file == "setup.r") recordAt(d.registry, f.line, places, line);
  // A destination without a sub-path comes from file.destination alone.
  if (field == "file.path" && !places->contains(field)) field = "file.destination";
  if (const auto found = places->find(field); found != places->end()) line = found->second;
  return {descriptionFile,
          line,
          field.empty() ? f.file : field,
          f.severity,
          ansiToUtf8(f.text),
          f.id,
          f.file + ":" + std::to_string(f.line) + ":" + f.field};
}

}  // namespace vlq::pack
