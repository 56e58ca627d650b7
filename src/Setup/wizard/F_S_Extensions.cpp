// F_S: page Fr(5), the choice of the extensions to associate. ExtensionSelected holds one flag per
// entry of ListEstensioni; the option buttons O_Est show and change the flag of the entry
// selected. Ch_NoEstensioni has no handler: only the install run reads it.

#include <cstddef>

#include "Setup/SetupState.h"
#include "Setup/wizard/F_S.h"

namespace vlq {

void F_S::ListEstensioni_Click() {
  const int entry = ListEstensioni.listIndex();
  const auto& selected = state().ExtensionSelected;
  if (entry < 0 || static_cast<std::size_t>(entry) >= selected.size()) return;
  O_Est(0).setEnabled(true);
  O_Est(1).setEnabled(true);
  // Selecting an option raises its Click, which stores the flag the entry already has.
  O_Est(selected[static_cast<std::size_t>(entry)] ? 0 : 1).setValue(true);
}

void F_S::O_Est_Click(int index) {
  const int entry = ListEstensioni.listIndex();
  auto& selected = state().ExtensionSelected;
  if (entry < 0 || static_cast<std::size_t>(entry) >= selected.size()) return;
  selected[static_cast<std::size_t>(entry)] = index == 0;
}

}  // namespace vlq
