#include "Pack/DescribedFinding.h"

#include <string_view>
#include <vector>

#include "platform/Ansi.h"

namespace vlq::pack {

namespace {

// The description's field that a package field is written from; an empty package field stands
// for the whole file, or for any field the table does not name.
struct Origin {
  const char* file;
  const char* field;
  const char* from;
};

constexpr Origin kOrigins[] = {
    {"setup.in1", "ShowDescription", "program.description"},
    {"setup.in1", "ProgramName", "program.name"},
    {"setup.in1", "ProgramVersion", "program.version"},
    {"setup.in1", "DefaultFolderName", "program.folder"},
    {"setup.in1", "DefaultGroupName", "program.group"},
    {"setup.in1", "BackdropScheme", "program.backdrop"},
    {"setup.in1", "FileCount", "file"},
    {"setup.in1", "RegistryEntryCount", "registry"},
    {"setup.in1", "ShortcutCount", "shortcut"},
    {"setup.in1", "ExtensionCount", "extension"},
    {"setup.in1", "ShowContract", "program.contract"},
    {"setup.in1", "OfferRestart", "program.restart"},
    {"setup.in1", "", "install_types"},  // InstallTypeCount and the captions
    {"setup.tx_", "", "program.description"},
    {"setup.ct_", "", "program.contract"},
    {"setup.fig", "", "program.picture"},
    {"Un.e", "", "program.uninstaller"},
    {"Setup.f", "FileNumber", "file.source"},
    {"Setup.f", "FileName", "file.name"},
    {"Setup.f", "FileDestination", "file.path"},
    {"Setup.f", "FileKind", "file.types"},
    {"Setup.f", "", "file"},
    {"Setup.l", "ShortcutTarget", "shortcut.target"},
    {"Setup.l", "ShortcutName", "shortcut.name"},
    {"Setup.l", "ShortcutArguments", "shortcut.arguments"},
    {"Setup.l", "ShortcutLocation", "shortcut.location"},
    {"Setup.l", "", "shortcut"},
    {"setup.es", "Target", "extension.target"},
    {"setup.es", "Extension", "extension.extension"},
    {"setup.es", "TypeDescription", "extension.description"},
    {"setup.es", "IconIndex", "extension.icon_index"},
    {"setup.es", "ShowExtension", "extension.always_show_extension"},
    {"setup.es", "", "extension.verbs"},
    {"setup.r", "RootCode", "registry.root"},
    {"setup.r", "KeyPath", "registry.key"},
    {"setup.r", "ValueName", "registry.name"},
    {"setup.r", "ValueData", "registry.data"},
    {"setup.r", "TypeCode", "registry.type"},
    {"setup.r", "", "registry"},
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
