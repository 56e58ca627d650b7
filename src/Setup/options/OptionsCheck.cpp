// Whether the package and the machine can follow the options of a command line, checked before
// anything is made.

#include <algorithm>

#include "Package/PackageFormat.h"
#include "Package/ShortcutList.h"
#include "Setup/options/OptionTable.h"
#include "Setup/options/SetupOptions.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/FolderPath.h"
#include "platform/WindowsNames.h"

namespace vlq {

namespace {

using options::OptionId;
using options::optionName;
using options::refusal;

// The first level of a path that Windows cannot name a folder so.
std::optional<std::string> badLevel(std::string_view path) {
  for (const std::string& level : options::piecesOf(path, '\\'))
    if (windowsNameProblem(level)) return level;
  return std::nullopt;
}

std::string badNameWhy(const std::string& level) {
  if (level.empty()) return "due \\ di seguito non separano un nome di cartella"_ansi;
  return "\""_ansi + level + "\" non è un nome di cartella che Windows accetti"_ansi;
}

std::optional<OptionsRefusal> typeRefusal(int installType, const PackageSettings& settings) {
  const int offered = offeredInstallTypes(settings.InstallTypeCount);
  // Without the page the first type applies, which /TYPE=1 names.
  if (installType <= std::max(offered, 1)) return std::nullopt;
  if (offered == 0)
    return refusal(optionName(OptionId::Type),
                   "il pacchetto non offre tipi di installazione da scegliere"_ansi);
  return refusal(
      optionName(OptionId::Type),
      "il pacchetto offre solo "_ansi + std::to_string(offered) + " tipi di installazione"_ansi);
}

bool isDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::optional<OptionsRefusal> folderRefusal(const std::string& folder,
                                            const PackageSettings& settings,
                                            FileSystem& fileSystem) {
  if (folder.size() < 3 || !isDriveLetter(folder[0]) || folder[1] != ':' || folder[2] != '\\')
    return refusal(optionName(OptionId::Folder),
                   "\""_ansi + folder +
                       "\" non è un percorso completo, con il drive: come C:\\Programmi"_ansi);
  const char drive = upperAnsi(folder[0]);
  if (!fileSystem.driveReady(drive))
    return refusal(optionName(OptionId::Folder),
                   "il drive "_ansi + drive + ": non è disponibile"_ansi);
  // The levels below the root; a backslash at the end ends the last one.
  std::string_view below = std::string_view(folder).substr(3);
  if (below.ends_with('\\')) below.remove_suffix(1);
  if (!below.empty())
    if (const auto level = badLevel(below))
      return refusal(optionName(OptionId::Folder), badNameWhy(*level));

  // The program folder that the run makes in it, as the folder page composes it.
  std::string programFolder = withBackslash(folder) + settings.DefaultFolderName;
  if (programFolder.ends_with('\\')) programFolder.pop_back();
  if (programFolder.size() > kMaxFolderLength)
    return refusal(optionName(OptionId::Folder),
                   "la cartella del programma, "_ansi + programFolder + ", supera i "_ansi +
                       std::to_string(kMaxFolderLength) + " caratteri"_ansi);
  // A level that is a file cannot be opened or made; the walk ends at the first that is not
  // there.
  const std::vector<std::string> chain = folderChain(programFolder + "\\");
  for (std::size_t i = 1; i < chain.size(); ++i) {
    const std::string path = chain[i].substr(0, chain[i].size() - 1);
    uint32_t attributes = 0;
    try {
      attributes = fileSystem.attributes(path);
    } catch (const PlatformError&) {
      break;
    }
    if ((attributes & fileattr::Directory) == 0)
      return refusal(optionName(OptionId::Folder),
                     "\""_ansi + path + "\" è un file, non una cartella"_ansi);
  }
  // The folder list opens only a folder that is there (one that is a file the walk above
  // refused); the run makes the program folder in it.
  try {
    fileSystem.attributes(folder);
  } catch (const PlatformError&) {
    return refusal(optionName(OptionId::Folder), "la cartella "_ansi + folder + " non esiste"_ansi);
  }
  return std::nullopt;
}

std::optional<OptionsRefusal> groupRefusal(const std::string& group) {
  // The shortcut stage takes the name without the backslashes at its ends; an empty one names the
  // Programs folder itself.
  const std::string name = trimmedGroupName(group);
  if (name.empty()) return std::nullopt;
  if (const auto level = badLevel(name))
    return refusal(optionName(OptionId::Group), badNameWhy(*level));
  return std::nullopt;
}

std::optional<OptionsRefusal> extensionsRefusal(const std::vector<std::string>& chosen,
                                                const PackageSettings& settings,
                                                const std::vector<ExtensionRow>& rows) {
  for (const std::string& extension : chosen) {
    // The wizard lists the extensions of setup.es only when the package associates any.
    const bool offered = countSwitchesOn(settings.ExtensionCount) &&
                         std::any_of(rows.begin(), rows.end(), [&](const ExtensionRow& row) {
                           return equalsNoCase(row[extcol::Name], extension);
                         });
    if (!offered)
      return refusal(optionName(OptionId::Extensions),
                     "il pacchetto non offre l'estensione "_ansi + extension);
  }
  return std::nullopt;
}

}  // namespace

int installTypeButton(int installType) {
  return installType == 3 ? 3 : installType - 1;
}

bool extensionChosen(const SetupOptions& options, std::string_view listEntry) {
  if (!options.extensions) return true;
  return std::any_of(
      options.extensions->begin(), options.extensions->end(),
      [&](const std::string& extension) { return equalsNoCase(extension, listEntry); });
}

std::optional<OptionsRefusal> refusalOf(const SetupOptions& options,
                                        const PackageSettings& settings,
                                        const std::vector<ExtensionRow>& extensions,
                                        FileSystem& fileSystem) {
  std::optional<OptionsRefusal> refused;
  if (options.installType) refused = typeRefusal(*options.installType, settings);
  if (!refused && options.folder) refused = folderRefusal(*options.folder, settings, fileSystem);
  if (!refused && options.group) refused = groupRefusal(*options.group);
  if (!refused && options.extensions)
    refused = extensionsRefusal(*options.extensions, settings, extensions);
  return refused;
}

}  // namespace vlq
