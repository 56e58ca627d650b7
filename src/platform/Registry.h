#pragma once
// The advapi32 subset that the programs use. Each method stands for the API function named beside
// it, with its arguments and its raw result code (a Windows error number, 0 on success); callers
// decide whether to look at it. Key and value names are compared without regard to case.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vlq {

// A registry key handle: one of the predefined roots, or a handle returned by openKey/createKey.
using RegKey = uint32_t;

namespace regroot {
constexpr RegKey ClassesRoot = 0x80000000;
constexpr RegKey CurrentUser = 0x80000001;
constexpr RegKey LocalMachine = 0x80000002;
constexpr RegKey Users = 0x80000003;
constexpr RegKey CurrentConfig = 0x80000005;
}  // namespace regroot

// Registry value types (the platform's numbers).
namespace regtype {
constexpr uint32_t None = 0;
constexpr uint32_t Sz = 1;
constexpr uint32_t ExpandSz = 2;
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4;
constexpr uint32_t MultiSz = 7;
}  // namespace regtype

// The types whose data is text (the ANSI functions hand it over in the code page).
constexpr bool isStringType(uint32_t type) {
  return type == regtype::Sz || type == regtype::ExpandSz || type == regtype::MultiSz;
}

// Access masks.
namespace regaccess {
constexpr uint32_t QueryValue = 0x0001;
constexpr uint32_t SetValue = 0x0002;
constexpr uint32_t CreateSubKey = 0x0004;
constexpr uint32_t EnumerateSubKeys = 0x0008;
constexpr uint32_t Notify = 0x0010;
constexpr uint32_t CreateLink = 0x0020;
constexpr uint32_t Read = 0x20019;       // KEY_READ
constexpr uint32_t AllButDelete = 0x3F;  // the six rights the programs open keys with for writing
}  // namespace regaccess

class Registry {
 public:
  virtual ~Registry() = default;

  // RegOpenKeyExA(root, subKey, options, access, &key). A failed open leaves 0 in *key.
  virtual uint32_t openKey(RegKey root, const std::string& subKey, uint32_t options,
                           uint32_t access, RegKey* key) = 0;

  // RegQueryValueExA(key, valueName, nullptr, &type, data, &size), with data's size as the room:
  // an empty data asks for the type and the size only; data too small for the value gives
  // MoreData. *size receives the value's size in bytes. type and size may be null.
  virtual uint32_t queryValue(RegKey key, const std::string& valueName, uint32_t* type,
                              std::span<uint8_t> data, uint32_t* size) = 0;

  // RegCreateKeyExA(root, subKey, reserved, class, options, access, nullptr, &key, &disposition):
  // creates the missing keys along the path. A failed creation leaves 0 in *key. disposition may
  // be null (1 created, 2 opened).
  virtual uint32_t createKey(RegKey root, const std::string& subKey, uint32_t reserved,
                             const std::string& keyClass, uint32_t options, uint32_t access,
                             RegKey* key, uint32_t* disposition) = 0;

  // RegSetValueExA(key, valueName, reserved, type, data, data's size).
  virtual uint32_t setValue(RegKey key, const std::string& valueName, uint32_t reserved,
                            uint32_t type, std::span<const uint8_t> data) = 0;

  // RegDeleteKeyA(root, subKey).
  virtual uint32_t deleteKey(RegKey root, const std::string& subKey) = 0;

  // RegDeleteValueA(key, valueName): FileNotFound when the key holds no such value. The key must
  // have been opened with KEY_SET_VALUE.
  virtual uint32_t deleteValue(RegKey key, const std::string& valueName) = 0;

  // RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) with room for the
  // longest key name: the name of the sub-key at index (0 first), or NoMoreItems past the last.
  // The key must have been opened with KEY_ENUMERATE_SUB_KEYS.
  virtual uint32_t enumKey(RegKey key, uint32_t index, std::string* name) = 0;

  // RegEnumValueA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) with room for the
  // longest value name: the name of the value at index (0 first; "" for the default value), or
  // NoMoreItems past the last. The key must have been opened with KEY_QUERY_VALUE.
  virtual uint32_t enumValue(RegKey key, uint32_t index, std::string* name) = 0;

  // RegCloseKey(key).
  virtual uint32_t closeKey(RegKey key) = 0;
};

// REG_SZ data: the bytes of an ANSI text and its terminating NUL.
inline std::vector<uint8_t> textData(std::string_view text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// Closes an open key when it goes out of scope, and before it receives another.
class RegKeyHandle {
 public:
  explicit RegKeyHandle(Registry& registry) : registry_(registry) {}
  RegKeyHandle(const RegKeyHandle&) = delete;
  RegKeyHandle& operator=(const RegKeyHandle&) = delete;
  ~RegKeyHandle() { close(); }

  // The address to receive a key into; the key held until then is closed first.
  RegKey* out() {
    close();
    return &key_;
  }
  RegKey get() const { return key_; }
  uint32_t close() {
    if (key_ == 0) return 0;
    const uint32_t result = registry_.closeKey(key_);
    key_ = 0;
    return result;
  }

 private:
  Registry& registry_;
  RegKey key_ = 0;
};

// The names of the sub-keys of root\subKey, in the registry's order; none for a missing key.
std::vector<std::string> SubKeyNames(Registry& registry, RegKey root, const std::string& subKey);
// The names of the values of root\subKey, in the registry's order; none for a missing key.
std::vector<std::string> ValueNames(Registry& registry, RegKey root, const std::string& subKey);

// The REG_SZ value valueName of root\subKey (an empty name is the default value); empty for a
// missing key or value, a value of another type, or a failed read.
std::string RegistryText(Registry& registry, RegKey root, const std::string& subKey,
                         const std::string& valueName);
// The same, telling a failed read apart: nullopt when the key or the value is there (or may be)
// but cannot be read; empty for a missing key or value, or a value of another type.
std::optional<std::string> ReadRegistryText(Registry& registry, RegKey root,
                                            const std::string& subKey,
                                            const std::string& valueName);

}  // namespace vlq
