#include "Setup/wizard/ExtensionListReading.h"

#include <algorithm>
#include <utility>

#include "Package/ExtensionList.h"
#include "Setup/SetupState.h"
#include "common/ErrorModes.h"
#include "platform/Errors.h"

namespace vlq {

void readExtensionList(FileSystem& fileSystem, SetupState& state, forms::ListBox& list) {
  const int count = state.PackageSettings.ExtensionCount;
  if (!countSwitchesOn(count)) return;
  skipStep([&] { state.ExtensionTable.assign(static_cast<std::size_t>(count), ExtensionRow{}); });

  // A file that could not be opened has no records.
  std::vector<ExtensionRow> records;
  skipStep(
      [&] { records = readExtensionRecords(fileSystem.readFile(state.PackageDir + "setup.es")); });
  int row = -1;
  for (const ExtensionRow& record : records) {
    ++row;
    if (row < count) state.ExtensionTable[static_cast<std::size_t>(row)] = record;
    const std::string& name = record[extcol::Name];
    const auto& entries = list.items();
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) list.addItem(name);
  }
  state.ExtensionSelected.assign(static_cast<std::size_t>(list.listCount()), true);
}

}  // namespace vlq
