#include "Setup/install/InstallRun.h"

#include <cstdint>
#include <utility>

#include "Setup/Modulo1.h"
#include "Setup/ProgressPanel.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "common/ErrorModes.h"
#include "forms/Application.h"
#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq {

Platform& InstallRun::platform() const {
  return program.platform();
}
SetupState& InstallRun::state() const {
  return program.state();
}
WizardChoices& InstallRun::choices() const {
  return program.choices();
}

const std::string& InstallRun::programFolder() const {
  return choices().programFolder();
}

void InstallRun::showStep(const std::string& caption) const {
  program.progressPanel().showStep(caption);
}

void InstallRun::paintSteps() const {
  program.app().host().paintPending();
}

FileListReader InstallRun::fileList() {
  if (!fileListText_) {
    fileListText_.emplace();
    *fileListText_ = packageList("Setup.f");
  }
  return FileListReader(*fileListText_);
}

std::string InstallRun::packageList(const std::string& name) {
  const std::string path = state().PackageDir + name;
  std::string text;
  try {
    text = platform().fileSystem.readFile(path);
  } catch (const PlatformError& error) {
    if (error.code() != winerr::FileNotFound && error.code() != winerr::PathNotFound) missing(path);
  } catch (const Error&) {
    missing(path);
  }
  return text;
}

const FileEntry* InstallRun::fileEntry(const std::optional<double>& fileNumber) {
  // No record has a number that is not a whole 32-bit one.
  if (!fileNumber || !(*fileNumber >= INT32_MIN && *fileNumber <= INT32_MAX)) return nullptr;
  const auto number = static_cast<int32_t>(*fileNumber);
  if (number != *fileNumber) return nullptr;
  auto [found, firstAsked] = firstOfNumber_.try_emplace(number);
  if (firstAsked) {
    FileListReader list = fileList();
    while (auto entry = list.next()) {
      if (entry->FileNumber != number) continue;
      found->second = std::move(entry);
      break;
    }
  }
  return found->second ? &*found->second : nullptr;
}

Destination InstallRun::destinationOf(const FileEntry& entry) {
  const SetupState& s = state();
  const auto destination =
      vlq::destinationOf(entry.FileDestination, programFolder(), s.SystemDir, s.WindowsDir,
                         [&] { return ShellFolderPath(platform().registry, "Fonts"); });
  if (!destination)
    packageFileError(
        "Errore nel file setup.f. Contattare il fornitore per una nuova copia del Setup");
  return *destination;
}

void InstallRun::packageFileError(const std::string& message) {
  // The log keeps what an earlier install in the folder knew, as at the end of a run.
  finishLog();
  program.app().msgBox(message, forms::msgbox::Critical);
  program.app().end(exitcode::PackageError);
}

}  // namespace vlq
