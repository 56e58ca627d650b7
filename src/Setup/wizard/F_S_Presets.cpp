// F_S: the command line's answers put into the pages before the wizard is shown, each as the user
// would give it there: the folder opened in the folder list (its Change composes L_Dir), the
// group typed, the install type's option chosen, the extensions' flags set or Ch_NoEstensioni
// checked. The options were checked against this package and machine before.

#include <cstddef>

#include "Setup/SetupState.h"
#include "Setup/options/SetupOptions.h"
#include "Setup/wizard/F_S.h"

namespace vlq {

void F_S::presetChoices(const SetupOptions& options) {
  if (options.folder) {
    Drive1.setDrive(options.folder->substr(0, 2));
    Dir1.setPath(*options.folder);
  }
  if (options.group) T_NomeGruppo.setText(*options.group);
  if (options.installType) Op_Tipo(installTypeButton(*options.installType)).setValue(true);
  if (options.noExtensions) {
    Ch_NoEstensioni.setValue(1);
    return;
  }
  std::vector<bool>& selected = state().ExtensionSelected;
  for (std::size_t entry = 0; entry < selected.size(); ++entry)
    if (!extensionChosen(options, ListEstensioni.item(static_cast<int>(entry))))
      selected[entry] = false;
}

}  // namespace vlq
