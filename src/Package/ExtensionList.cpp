#include "Package/ExtensionList.h"

#include <utility>

#include "Package/PackageFieldReader.h"

namespace vlq {

std::vector<ExtensionRow> readExtensionRecords(std::string bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<ExtensionRow> records;
  constexpr std::size_t kFields = std::tuple_size_v<ExtensionRow>;
  const auto toRow = [&](const FieldRecord<kFields>& record) {
    ExtensionRow& row = records.emplace_back();
    for (std::size_t i = 0; i < record.count; ++i) row[i] = record.fields[i].toText();
  };
  const FieldRecord<kFields> cutShort =
      readRecords<kFields>(std::move(bytes), hear, [&](const FieldRecord<kFields>& record) {
        toRow(record);
        hear.recordGiven(record.lines[0], record.lines.back());
      });
  // A record cut short keeps the fields it has; the others stay empty.
  if (cutShort.count > 0) toRow(cutShort);
  return records;
}

}  // namespace vlq
