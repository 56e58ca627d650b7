// F_S: the command line's answers put into the pages before the wizard is shown, each as the user
// would give it there: the folder opened in the folder list (its Change composes L_Dir), the
// group typed, the install type's option chosen, the extensions' flags set or Ch_NoEstensioni
// checked. The options were checked against this package and machine before.

#include <algorithm>
#include <cstddef>

#include "Setup/SetupState.h"
#include "Setup/options/SetupOptions.h"
#include "Setup/wizard/F_S.h"
#include "platform/Ansi.h"

namespace vlq {

namespace {

// The option buttons of the install types by their place on the page.
constexpr int kInstallTypeOption[] = {0, 1, 3};

// An entry of ListEstensioni as the command line names it: lower case, with its dot.
std::string commandLineExtension(const std::string& entry) {
  const std::string lower = lowerAnsi(entry);
  return !lower.empty() && lower.front() == '.' ? lower : "." + lower;
}

}  // namespace

void F_S::presetChoices(const SetupOptions& options) {
  if (options.folder) {
    Drive1.setDrive(options.folder->substr(0, 2));
    Dir1.setPath(*options.folder);
  }
  if (options.group) T_NomeGruppo.setText(*options.group);
  if (options.installType) Op_Tipo(kInstallTypeOption[*options.installType - 1]).setValue(true);
  if (options.noExtensions) Ch_NoEstensioni.setValue(1);
  if (options.extensions) {
    std::vector<bool>& selected = state().ExtensionSelected;
    for (std::size_t entry = 0; entry < selected.size(); ++entry) {
      const std::string name = commandLineExtension(ListEstensioni.item(static_cast<int>(entry)));
      selected[entry] = std::find(options.extensions->begin(), options.extensions->end(), name) !=
                        options.extensions->end();
    }
  }
}

}  // namespace vlq
