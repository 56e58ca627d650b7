#include "Package/RegistryAdditions.h"

#include <iterator>
#include <optional>

#include "Package/PackageCodes.h"
#include "Package/PackageFieldReader.h"
#include "Package/PackageFormat.h"
#include "platform/Errors.h"

namespace vlq {

namespace {

std::optional<RegKey> rootOf(const PackageField& code) {
  for (int i = 0; i < static_cast<int>(std::size(kRegistryRootCodes)); ++i)
    if (code.equalsNumber(i)) return kRegistryRootCodes[i].root;
  return std::nullopt;
}

std::optional<uint32_t> typeOf(const PackageField& code) {
  for (int i = 0; i < static_cast<int>(std::size(kRegistryTypeCodes)); ++i)
    if (code.equalsNumber(i)) return kRegistryTypeCodes[i].type;
  return std::nullopt;
}

// "RootCode 7 is outside 0 to 4": a code that names no entry of its table of codes.
std::string codeOutside(std::size_t column, const PackageField& code, std::size_t codes) {
  return std::string(kRegistryFields[column].name) + ' ' + code.text + " is outside 0 to " +
         std::to_string(codes - 1);
}

}  // namespace

std::vector<RegistryAddition> readRegistryAdditions(std::string text, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<RegistryAddition> additions;
  readRecords<regcol::Count>(std::move(text), hear, [&](const FieldRecord<regcol::Count>& record) {
    const auto& [fields, lines, count] = record;
    const PackageField& rootCode = fields[regcol::Root];
    const PackageField& typeCode = fields[regcol::Type];
    const auto root = rootOf(rootCode);
    const auto type = typeOf(typeCode);
    const int last = lines.back();
    if (!root) {
      hear.recordLeftOut(lines[0], last, regcol::Root, lines[regcol::Root],
                         codeOutside(regcol::Root, rootCode, std::size(kRegistryRootCodes)));
    } else if (!type) {
      hear.recordLeftOut(lines[0], last, regcol::Type, lines[regcol::Type],
                         codeOutside(regcol::Type, typeCode, std::size(kRegistryTypeCodes)));
    } else {
      additions.push_back({*root, fields[regcol::Key].toText(), fields[regcol::Name].toText(),
                           fields[regcol::Data].toText(), *type});
      hear.recordGiven(lines[0], last);
    }
  });
  return additions;
}

}  // namespace vlq
