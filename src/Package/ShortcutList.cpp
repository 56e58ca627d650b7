#include "Package/ShortcutList.h"

#include "Package/PackageFieldReader.h"
#include "Package/PackageFormat.h"

namespace vlq {

std::vector<ShortcutRecord> readShortcutList(const std::string& bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<ShortcutRecord> list;
  readRecords<shortcutcol::Count>(bytes, hear, [&](const FieldRecord<shortcutcol::Count>& record) {
    const auto& [fields, lines, count] = record;
    list.push_back({fields[shortcutcol::Target], fields[shortcutcol::Name],
                    fields[shortcutcol::Arguments], fields[shortcutcol::Location]});
    hear.recordGiven(lines[0], lines.back());
  });
  return list;
}

}  // namespace vlq
