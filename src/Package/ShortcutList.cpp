#include "Package/ShortcutList.h"

#include "Package/PackageFieldReader.h"

namespace vlq {

std::vector<ShortcutRecord> readShortcutList(const std::string& bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<ShortcutRecord> list;
  readRecords<4>(bytes, hear, [&](const FieldRecord<4>& record) {
    const auto& [fields, lines, count] = record;
    list.push_back({fields[0], fields[1], fields[2], fields[3]});
    hear.recordGiven(lines[0], lines[3]);
  });
  return list;
}

}  // namespace vlq
