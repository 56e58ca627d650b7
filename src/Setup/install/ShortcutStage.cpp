// The shortcut stage: the shortcuts of Setup.l, each starting an installed file, in the start-menu
// group (made level by level, each level new to the machine logged) or in a special folder of the
// user. Every shortcut is logged before it is made. A shortcut to a file whose copy failed is not
// made: it is named among what the run could not make, as a shortcut that fails is.

#include <optional>
#include <string>
#include <vector>

#include "Package/NumberText.h"
#include "Package/PackageCodes.h"
#include "Package/ShortcutList.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"
#include "common/RunLog.h"
#include "platform/Ansi.h"
#include "platform/FolderPath.h"

namespace vlq {

namespace {

// A special folder: its path and its path seen from the Programs folder.
struct SpecialFolder {
  const char* location;  // the ShortcutLocation code
  std::string path;
  std::string relativePath;
};

}  // namespace

void createShortcuts(InstallRun& run) {
  Platform& platform = run.platform();
  WizardChoices& choices = run.choices();

  const std::string programsPath = ShellFolderPath(platform.registry, "Programs");
  run.ProgramsPath = programsPath;
  std::string climbPrefix;
  for (const char c : programsPath)
    if (c == '\\') climbPrefix += "..\\";
  std::vector<SpecialFolder> specials;
  for (const ShortcutLocation& location : kShortcutLocations) {
    SpecialFolder& special = specials.emplace_back(SpecialFolder{location.code, {}, {}});
    special.path = ShellFolderPath(platform.registry, location.shellFolder);
    if (special.path.size() >= 3) special.relativePath = climbPrefix + special.path.substr(3);
  }
  // The group name without the backslashes at its ends, written back into the wizard's group
  // name, where the later steps read it.
  if (const std::string group = trimmedGroupName(choices.groupName()); group != choices.groupName())
    choices.setGroupName(group);

  std::vector<ShortcutRecord> shortcuts;
  skipStep([&] { shortcuts = readShortcutList(run.packageList("Setup.l")); });
  int made = 0;
  for (const auto& [target, name, arguments, location] : shortcuts) {
    // A target that names no file of the list, or one not installed in this run, gets nothing.
    const std::optional<double> number = target.numericValue();
    const FileEntry* entry = run.fileEntry(number);
    if (entry == nullptr || !kindAccepted(entry->FileKind, run.AcceptedKinds)) continue;
    const Destination destination = run.destinationOf(*entry);
    // A target that had no place was not installed; and a Programs folder that the machine does
    // not name (or that cannot be read) leaves no place the log could know for a shortcut.
    const std::string linkName = name.toText() + ".lnk";
    if (destination.DestinationFolder.empty() || programsPath.empty()) {
      run.missing(linkName);
      continue;
    }

    std::string linkFolder;
    std::string linkFolderPath;
    const std::string& code = location.toText();
    if (code.empty()) {
      linkFolder = choices.groupName();
      linkFolderPath = groupFolderPath(programsPath, linkFolder);
    } else {
      const SpecialFolder* special = nullptr;
      for (const SpecialFolder& candidate : specials)
        if (code == candidate.location) special = &candidate;
      if (special == nullptr)
        run.packageFileError(
            "Errore nel file setup.l. Contattare il fornitore per una nuova copia del Setup");
      // A special folder the machine does not list has no place for the shortcut.
      if (special->relativePath.empty()) {
        run.missing(linkName);
        continue;
      }
      linkFolder = special->relativePath;
      linkFolderPath = special->path;
    }

    const std::string targetPath = destination.DestinationFolder + entry->FileName;
    const std::string link = shortcutPath(linkFolderPath, name.toText());
    if (run.copyHasFailed(targetPath)) {
      run.missing(link);
      continue;
    }
    if (code.empty())
      for (const std::string& level : folderChain(linkFolderPath + "\\"))
        if (MakeDirLogged(platform.fileSystem, run.log, level) == FolderMade::Failed)
          run.missing(level);
    if (!run.FirstProgram && lowerAnsi(targetPath).ends_with(".exe")) run.FirstProgram = targetPath;
    run.showStep("Creo il collegamento numero" + numberText(made + 1));
    // The record first: a shortcut is never made without it.
    // The record's fields are captured by name: clang before 16 captures no structured binding.
    if (!skipStep([&] { run.log.appendFile(link); }) ||
        !skipStep([&, &name = name, &arguments = arguments] {
          platform.shell.createShortcut(linkFolder, name.toText(), targetPath, arguments.toText());
        }))
      run.missing(link);
    else
      run.program.runLog().line("Collegamento: " + link);
    ++made;
  }
}

}  // namespace vlq
