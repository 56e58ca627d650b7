#include "Setup/install/InstallRun.h"

#include <cstdint>

#include "Setup/Modulo1.h"
#include "Setup/wizard/F_Principale.h"
#include "Setup/wizard/F_S.h"
#include "Setup/wizard/SetupProgram.h"
#include "Setup/wizard/SetupState.h"
#include "common/ErrorModes.h"
#include "forms/Application.h"

namespace vlq {

Platform& InstallRun::platform() const {
  return program.platform();
}
SetupState& InstallRun::state() const {
  return program.state();
}
F_S& InstallRun::wizard() const {
  return program.wizard();
}
F_Principale& InstallRun::backdrop() const {
  return program.backdrop();
}

const std::string& InstallRun::programFolder() const {
  return wizard().L_Dir.caption();
}

void InstallRun::showStep(const std::string& caption) const {
  backdrop().L_R.setCaption(caption);
}

const std::vector<FileEntry>& InstallRun::fileList() {
  if (!fileList_) {
    fileList_.emplace();
    skipStep([&] {
      *fileList_ = readFileList(platform().fileSystem.readFile(state().PackageDir + "Setup.f"));
    });
    for (const FileEntry& entry : *fileList_) firstOfNumber_.emplace(entry.FileNumber, &entry);
  }
  return *fileList_;
}

const FileEntry* InstallRun::fileEntry(const std::optional<double>& fileNumber) {
  fileList();
  // No record has a number that is not a whole 32-bit one.
  if (!fileNumber || !(*fileNumber >= INT32_MIN && *fileNumber <= INT32_MAX)) return nullptr;
  const auto number = static_cast<int32_t>(*fileNumber);
  if (number != *fileNumber) return nullptr;
  const auto found = firstOfNumber_.find(number);
  return found == firstOfNumber_.end() ? nullptr : found->second;
}

Destination InstallRun::destinationOf(const FileEntry& entry) const {
  const SetupState& s = state();
  const auto destination =
      vlq::destinationOf(entry.FileDestination, programFolder(), s.SystemDir, s.WindowsDir,
                         [&] { return ShellFolderPath(platform().registry, "Fonts"); });
  if (!destination)
    packageFileError(
        "Errore nel file setup.f. Contattare il fornitore per una nuova copia del Setup");
  return *destination;
}

void InstallRun::packageFileError(const std::string& message) const {
  program.app().msgBox(message, forms::msgbox::Critical);
  program.app().end();
}

}  // namespace vlq
