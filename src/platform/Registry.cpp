#include "platform/Registry.h"

#include "platform/WinError.h"

namespace vlq {

std::vector<std::string> SubKeyNames(Registry& registry, RegKey root, const std::string& subKey) {
  std::vector<std::string> names;
  RegKeyHandle key(registry);
  if (registry.openKey(root, subKey, 0, regaccess::Read, key.out()) != 0) return names;
  std::string name;
  for (uint32_t index = 0; registry.enumKey(key.get(), index, &name) == 0; ++index)
    names.push_back(name);
  return names;
}

std::vector<std::string> ValueNames(Registry& registry, RegKey root, const std::string& subKey) {
  std::vector<std::string> names;
  RegKeyHandle key(registry);
  if (registry.openKey(root, subKey, 0, regaccess::Read, key.out()) != 0) return names;
  std::string name;
  for (uint32_t index = 0; registry.enumValue(key.get(), index, &name) == 0; ++index)
    names.push_back(name);
  return names;
}

// Two steps: the value's type and size first, then its data into a buffer of that size; the text
// is the buffer less its terminating NUL.
std::optional<std::string> ReadRegistryText(Registry& registry, RegKey root,
                                            const std::string& subKey,
                                            const std::string& valueName) {
  RegKeyHandle key(registry);
  if (const uint32_t opened = registry.openKey(root, subKey, 0, regaccess::Read, key.out()))
    return opened == winerr::FileNotFound ? std::optional<std::string>("") : std::nullopt;
  uint32_t type = regtype::None;
  uint32_t size = 0;
  const uint32_t asked = registry.queryValue(key.get(), valueName, &type, {}, &size);
  if (asked == winerr::FileNotFound) return "";
  if (asked != winerr::Success && asked != winerr::MoreData) return std::nullopt;
  if (type != regtype::Sz) return "";
  std::vector<uint8_t> buffer(size);
  if (registry.queryValue(key.get(), valueName, nullptr, buffer, &size) != 0) return std::nullopt;
  // A value stored without data (size 0) gives the empty text.
  if (size == 0) return "";
  return std::string(buffer.begin(), buffer.begin() + (size - 1));
}

std::string RegistryText(Registry& registry, RegKey root, const std::string& subKey,
                         const std::string& valueName) {
  return ReadRegistryText(registry, root, subKey, valueName).value_or("");
}

}  // namespace vlq
