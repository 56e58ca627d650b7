#include "Setup/RegistryAdditions.h"

#include <iterator>
#include <optional>

#include "Setup/PackageCodes.h"
#include "Setup/PackageFieldReader.h"
#include "platform/Errors.h"

namespace vlq {

namespace {

// The code is the position in the table, so the order of its rows is part of the package format: 2
// gives HKEY_LOCAL_MACHINE.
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

std::vector<RegistryAddition> readRegistryAdditions(std::string text) {
  std::vector<RegistryAddition> additions;
  PackageFieldReader reader(std::move(text));
  while (!reader.atEnd()) {
    PackageField rootCode, keyPath, valueName, valueData, typeCode;
    try {
      for (PackageField* field : {&rootCode, &keyPath, &valueName, &valueData, &typeCode})
        *field = reader.read();
    } catch (const EndOfFileError&) {
      break;
    }
    const auto root = rootOf(rootCode);
    const auto type = typeOf(typeCode);
    if (!root || !type) continue;
    additions.push_back({*root, keyPath.toText(), valueName.toText(), valueData.toText(), *type});
  }
  return additions;
}

}  // namespace vlq
