// F_S: the user's choices as the install run reads them (WizardChoices), straight from the
// controls at every call.

#include <cstddef>
#include <string>
#include <vector>

#include "Setup/SetupState.h"
#include "Setup/wizard/F_S.h"

namespace vlq {

const std::string& F_S::programFolder() const {
  return L_Dir.caption();
}

const std::string& F_S::groupName() const {
  return T_NomeGruppo.text();
}

void F_S::setGroupName(const std::string& name) {
  T_NomeGruppo.setText(name);
}

bool F_S::installTypeChosen(int option) const {
  return Op_Tipo(option).value();
}

int F_S::extensionCount() const {
  return ListEstensioni.listCount();
}

const std::string& F_S::extension(int entry) const {
  return ListEstensioni.item(entry);
}

bool F_S::extensionSelected(int entry) const {
  const std::vector<bool>& selected = state().ExtensionSelected;
  const auto at = static_cast<std::size_t>(entry);
  return entry >= 0 && at < selected.size() && selected[at];
}

bool F_S::noExtensions() const {
  return Ch_NoEstensioni.value() != 0;
}

}  // namespace vlq
