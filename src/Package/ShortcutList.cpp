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

std::string trimmedGroupName(std::string name) {
  while (!name.empty() && name.back() == '\\') name.pop_back();
  const std::size_t start = name.find_first_not_of('\\');
  return start == std::string::npos ? std::string() : name.substr(start);
}

std::string groupFolderPath(const std::string& programsPath, const std::string& groupName) {
  return groupName.empty() ? programsPath : programsPath + "\\" + groupName;
}

std::string shortcutPath(const std::string& folder, const std::string& name) {
  return folder + "\\" + name + ".lnk";
}

}  // namespace vlq
