#include "Package/PackageSettings.h"

#include "Package/PackageFieldReader.h"
#include "Package/PackageFormat.h"

namespace vlq {

void readPackageSettings(const std::string& bytes, PackageSettings& settings,
                         const std::function<void(const PackageField&, int line)>& onField) {
  PackageFieldReader reader(bytes);
  const auto next = [&] {
    PackageField field = reader.read();
    if (onField) onField(field, reader.line());
    return field;
  };
  for (const SettingsFieldLayout& layout : kSettingsFields)
    std::visit(
        [&](auto member) {
          auto& value = settings.*member;
          using Value = std::decay_t<decltype(value)>;
          const PackageField field = next();
          if constexpr (std::is_same_v<Value, bool>)
            value = field.equalsNumber(1);
          else if constexpr (std::is_same_v<Value, std::string>)
            value = field.toText();
          else
            value = field.toInt16();
        },
        layout.member);
}

int offeredInstallTypes(int16_t installTypeCount) {
  if (installTypeCount == 0) return 0;
  return installTypeCount == 1 ? 2 : 3;
}

bool countSwitchesOn(int16_t count) {
  return count > 0;
}

bool extensionPageShown(int16_t extensionCount) {
  return extensionCount != 0;
}

}  // namespace vlq
