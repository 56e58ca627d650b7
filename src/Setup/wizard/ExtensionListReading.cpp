/*
 * Turns the bytes of the extension list into rows of text, then fills two views of them: a table
 * of fixed size with the rows in file order, and a list box with each name once. Since the list
 * box drops repeated names, its positions need not match the table's rows.
 */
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
  constexpr std::size_t kFields = std::tuple_size_v<ExtensionRow>;
  const auto toRow = [&](const FieldRecord<kFields>& record) {
    ExtensionRow& row = records.emplace_back();
    for (std::size_t i = 0; i < record.count; ++i) row[i] = record.fields[i].toText();
  };
  // Whole records go through the callback; the incomplete last one comes back as the return value,
  // so it is added after them and keeps its place in file order.
  const FieldRecord<kFields> cutShort =
      readRecords<kFields>(std::move(bytes), hear, [&](const FieldRecord<kFields>& record) {
        toRow(record);
        hear.recordGiven(record.lines[0], record.lines.back());
      });
  // A record cut short keeps the fields it has; the others stay empty.
  if (cutShort.count > 0) toRow(cutShort);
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
    // With a count of 2 and three records, the third gets no table row, but its name still reaches
    // the list below.
    if (row < count) state.ExtensionTable[static_cast<std::size_t>(row)] = record;
    const std::string& name = record[extcol::Name];
    const auto& entries = list.items();
    if (std::find(entries.begin(), entries.end(), name) == entries.end()) list.addItem(name);
  }
  // Sized after the last addItem, because repeated names make the list shorter than the records.
  state.ExtensionSelected.assign(static_cast<std::size_t>(list.listCount()), true);
}

}  // namespace vlq
