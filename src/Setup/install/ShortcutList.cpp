#include "Setup/install/ShortcutList.h"

#include "Setup/PackageFieldReader.h"

namespace vlq {

std::vector<ShortcutRecord> readShortcutList(const std::string& bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<ShortcutRecord> list;
  PackageFieldReader reader(bytes);
  while (!reader.atEnd()) {
    const FieldRecord<4> record = reader.readRecord<4>();
    const auto& [fields, lines, count] = record;
    if (!record.whole()) {
      hear.recordCutShort(lines[0], static_cast<int>(count));
      break;
    }
    list.push_back({fields[0], fields[1], fields[2], fields[3]});
    hear.recordGiven(lines[0], lines[3]);
  }
  return list;
}

}  // namespace vlq
