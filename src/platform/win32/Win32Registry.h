#pragma once
// The registry through advapi32: each method calls the function it stands for and returns its
// result code unchanged.

#include "platform/Registry.h"

namespace vlq::win32 {

class Win32Registry : public Registry {
 public:
  uint32_t openKey(RegKey root, const std::string& subKey, uint32_t options, uint32_t access,
                   RegKey* key) override;
  uint32_t queryValue(RegKey key, const std::string& valueName, uint32_t* type,
                      std::span<uint8_t> data, uint32_t* size) override;
  uint32_t createKey(RegKey root, const std::string& subKey, uint32_t reserved,
                     const std::string& keyClass, uint32_t options, uint32_t access, RegKey* key,
                     uint32_t* disposition) override;
  uint32_t setValue(RegKey key, const std::string& valueName, uint32_t reserved, uint32_t type,
                    std::span<const uint8_t> data) override;
  uint32_t deleteKey(RegKey root, const std::string& subKey) override;
  uint32_t deleteValue(RegKey key, const std::string& valueName) override;
  uint32_t enumKey(RegKey key, uint32_t index, std::string* name) override;
  uint32_t enumValue(RegKey key, uint32_t index, std::string* name) override;
  uint32_t closeKey(RegKey key) override;
};

}  // namespace vlq::win32
