#include "Pack/CodeNames.h"

#include "Package/PackageCodes.h"

namespace vlq::pack {

namespace {

// The index of the entry of the table whose name is name, or -1.
template <typename Table>
int indexOf(const Table& table, const std::string& name) {
  int index = 0;
  for (const auto& entry : table) {
    if (name == entry.name) return index;
    ++index;
  }
  return -1;
}

}  // namespace

const char* destinationCode(const std::string& name) {
  const int index = indexOf(kDestinationCodes, name);
  return index < 0 ? nullptr : kDestinationCodes[index].code;
}

const char* locationCode(const std::string& name) {
  // The group's code is the empty text, not nullptr, which means an unknown name.
  if (name == "group") return "";
  const int index = indexOf(kShortcutLocations, name);
  return index < 0 ? nullptr : kShortcutLocations[index].code;
}

int rootCode(const std::string& name) {
  return indexOf(kRegistryRootCodes, name);
}

int typeCode(const std::string& name) {
  return indexOf(kRegistryTypeCodes, name);
}

}  // namespace vlq::pack
