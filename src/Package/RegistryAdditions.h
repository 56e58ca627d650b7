#pragma once
// The records of setup.r: root code, key path, value name, value data, type code. The codes name
// the root (0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER, 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS,
// 4 HKEY_CURRENT_CONFIG) and the type (0 REG_SZ, 1 REG_DWORD, 2 REG_BINARY), as bare numbers or
// quoted digits.

#include <cstdint>
#include <string>
#include <vector>

#include "Package/RecordListener.h"
#include "platform/Registry.h"

namespace vlq {

struct RegistryAddition {
  RegKey root = 0;
  std::string keyPath;
  std::string valueName;
  std::string data;
  uint32_t type = regtype::None;
};

// The records of setup.r in file order. A record cut short by the end of the file, and one whose
// root or type code is outside the tables, are left out: they write nothing. A listener hears of
// each record given and of each left out.
std::vector<RegistryAddition> readRegistryAdditions(std::string text,
                                                    RecordListener* listener = nullptr);

}  // namespace vlq
