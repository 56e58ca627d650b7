// What an install run could not make, kept for its last message: the first names and a count,
// and the copies that failed, so that no shortcut or association is made for a missing file.

#include <functional>
#include <string>
#include <vector>

#include "Package/NumberText.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/install/InstallRun.h"
#include "common/RunLog.h"
#include "platform/Ansi.h"

namespace vlq {

void InstallRun::missing(const std::string& name, const std::string& why) {
  // An object named again at once (a key that could be neither made nor written) counts once.
  if (missingCount_ > 0 && lastMissing_ == name) return;
  program.runLog().line("Non installato: " + name + (why.empty() ? "" : " (" + why + ")"));
  lastMissing_ = name;
  if (missingNames_.size() < kMissingNamed) missingNames_.push_back(name);
  ++missingCount_;
}

void InstallRun::copyFailed(const std::string& targetPath) {
  failedCopies_.insert(std::hash<std::string>{}(lowerAnsi(targetPath)));
}

bool InstallRun::copyHasFailed(const std::string& targetPath) const {
  return failedCopies_.count(std::hash<std::string>{}(lowerAnsi(targetPath))) != 0;
}

std::string incompleteInstallMessage(const std::vector<std::string>& names, std::size_t count) {
  std::string text =
      "L'installazione è incompleta: non è stato possibile installare questi elementi:"_ansi;
  for (const std::string& name : names) text += "\r\n" + name;
  if (count > names.size())
    text += "\r\ne altri" + numberText(static_cast<long long>(count - names.size())) + ".";
  text +=
      "\r\nLiberare spazio sul disco o chiudere i programmi che usano questi file, poi ripetere "
      "l'installazione.";
  return text;
}

}  // namespace vlq
