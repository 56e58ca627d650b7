#include "Setup/wizard/ExtensionListReading.h"

#include <algorithm>
#include <utility>

#include "Setup/PackageFieldReader.h"
#include "Setup/SetupState.h"
#include "common/ErrorModes.h"
#include "platform/Errors.h"

namespace vlq {

std::vector<ExtensionRow> readExtensionRecords(std::string bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<ExtensionRow> records;
  PackageFieldReader reader(std::move(bytes));
  while (!reader.atEnd()) {
    ExtensionRow& record = records.emplace_back();
    int fields = 0;
    int line = 0;
    try {
      for (std::string& field : record) {
        field = reader.read().toText();
        if (fields++ == 0) line = reader.line();
      }
    } catch (const EndOfFileError&) {
      hear.recordCutShort(line, fields);
      break;
    }
    hear.recordGiven(line, reader.line());
  }
  return records;
}

void readExtensionList(FileSystem& fileSystem, SetupState& state, forms::ListBox& list) {
  const int count = state.PackageSettings.ExtensionCount;
  if (count <= 0) return;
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
