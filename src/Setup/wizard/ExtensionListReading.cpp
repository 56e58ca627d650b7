#include "Setup/wizard/ExtensionListReading.h"

#include <algorithm>
#include <optional>

#include "Setup/PackageFieldReader.h"
#include "Setup/SetupState.h"
#include "common/ErrorModes.h"

namespace vlq {

void readExtensionList(FileSystem& fileSystem, SetupState& state, forms::ListBox& list) {
  const int count = state.PackageSettings.ExtensionCount;
  if (count <= 0) return;
  skipStep([&] { state.ExtensionTable.assign(static_cast<std::size_t>(count), ExtensionRow{}); });

  std::optional<PackageFieldReader> reader;
  skipStep([&] { reader.emplace(fileSystem.readFile(state.PackageDir + "setup.es")); });
  // A file that could not be opened has no end to test: the reading ends at once.
  int row = -1;
  while (reader && !reader->atEnd()) {
    ExtensionRow record;
    skipStep([&] {
      for (std::string& field : record) field = reader->read().toText();
    });
    ++row;
    if (row < count) state.ExtensionTable[static_cast<std::size_t>(row)] = record;
    const std::string& name = record[extcol::Name];
    const auto& entries = list.items();
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) list.addItem(name);
  }
  state.ExtensionSelected.assign(static_cast<std::size_t>(list.listCount()), true);
}

}  // namespace vlq
