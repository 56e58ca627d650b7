#include "Setup/RegistryAdditions.h"

#include <optional>

#include "Setup/PackageFieldReader.h"
#include "platform/Errors.h"

namespace vlq {

namespace {

std::optional<RegKey> rootOf(const PackageField& code) {
  static constexpr RegKey roots[] = {regroot::ClassesRoot, regroot::CurrentUser,
                                     regroot::LocalMachine, regroot::Users, regroot::CurrentConfig};
  for (int i = 0; i < 5; ++i)
    if (code.equalsNumber(i)) return roots[i];
  return std::nullopt;
}

std::optional<uint32_t> typeOf(const PackageField& code) {
  static constexpr uint32_t types[] = {regtype::Sz, regtype::Dword, regtype::Binary};
  for (int i = 0; i < 3; ++i)
    if (code.equalsNumber(i)) return types[i];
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
