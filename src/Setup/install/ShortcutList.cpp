#include "Setup/install/ShortcutList.h"

#include "Setup/PackageFieldReader.h"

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
