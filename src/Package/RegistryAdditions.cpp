#include "Package/RegistryAdditions.h"

#include <iterator>
#include <optional>

#include "Package/PackageCodes.h"
#include "Package/PackageFieldReader.h"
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

}  // namespace

std::vector<RegistryAddition> readRegistryAdditions(std::string text, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<RegistryAddition> additions;
  readRecords<5>(std::move(text), hear, [&](const FieldRecord<5>& record) {
    const auto& [fields, lines, count] = record;
    const auto& [rootCode, keyPath, valueName, valueData, typeCode] = fields;
    const auto root = rootOf(rootCode);
    const auto type = typeOf(typeCode);
    if (!root) {
      hear.recordLeftOut(lines[0], lines[4], 0, lines[0],
                         "RootCode " + rootCode.text + " is outside 0 to 4");
    } else if (!type) {
      hear.recordLeftOut(lines[0], lines[4], 4, lines[4],
                         "TypeCode " + typeCode.text + " is outside 0 to 2");
    } else {
      additions.push_back({*root, keyPath.toText(), valueName.toText(), valueData.toText(), *type});
      hear.recordGiven(lines[0], lines[4]);
    }
  });
  return additions;
}

}  // namespace vlq
