#include "Setup/Modulo1.h"

#include <array>

#include "common/ErrorModes.h"

namespace vlq {

namespace {

// Reads the REG_SZ value valueName of root\subKey in two steps: its type and size first, then
// its data into a buffer of that size; the text is the buffer less its terminating NUL.
std::string readTextValue(Registry& registry, RegKey root, const std::string& subKey,
                          const std::string& valueName) {
  RegKeyHandle key(registry);
  if (registry.openKey(root, subKey, 0, regaccess::Read, key.out()) != 0) {
    *key.out() = 0;  // a failed open leaves no handle to close
    return {};
  }
  uint32_t type = regtype::None;
  uint32_t size = 0;
  registry.queryValue(key.get(), valueName, &type, nullptr, &size);
  if (type != regtype::Sz) return {};
  std::string buffer(size, '\0');
  if (registry.queryValue(key.get(), valueName, nullptr, reinterpret_cast<uint8_t*>(buffer.data()),
                          &size) != 0)
    return {};
  // A value stored without data (size 0) gives the empty text.
  if (size == 0) return {};
  buffer.resize(size - 1);
  return buffer;
}

}  // namespace

std::string ShellFolderPath(Registry& registry, const std::string& name) {
  return readTextValue(registry, regroot::CurrentUser, kShellFoldersKey, name);
}

std::string ClassDefaultValue(Registry& registry, const std::string& subKey) {
  return readTextValue(registry, regroot::ClassesRoot, subKey, "");
}

void CreateRegistryKey(Registry& registry, const std::string& subKey, RegKey root) {
  RegKeyHandle key(registry);
  registry.createKey(root, subKey, 0, "", 0, regaccess::AllButDelete, key.out(), nullptr);
}

void SetRegistryValue(Registry& registry, RegKey root, const std::string& subKey,
                      const std::string& valueName, const TextOrNumber& value, uint32_t type) {
  RegKeyHandle key(registry);
  if (registry.openKey(root, subKey, 0, regaccess::AllButDelete, key.out()) != 0) {
    *key.out() = 0;
    return;
  }
  WriteRegistryValue(registry, key.get(), valueName, type, value);
}

uint32_t WriteRegistryValue(Registry& registry, RegKey key, const std::string& valueName,
                            uint32_t type, const TextOrNumber& value) {
  switch (type) {
    case regtype::Sz: {
      const std::string text = value.asText();
      const std::string data = text + '\0';
      return registry.setValue(key, valueName, 0, type,
                               reinterpret_cast<const uint8_t*>(data.data()),
                               static_cast<uint32_t>(data.size()));
    }
    case regtype::Binary:
    case regtype::Dword: {
      const auto number = static_cast<uint32_t>(value.asInt32());
      const std::array<uint8_t, 4> bytes = {
          static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
          static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
      const uint32_t length = type == regtype::Binary ? 3 : 4;
      return registry.setValue(key, valueName, 0, type, bytes.data(), length);
    }
    default:
      return 0;
  }
}

void MakeDirLogged(FileSystem& fileSystem, UninstallLog& log, const std::string& path) {
  skipStep([&] {
    fileSystem.createFolder(path);
    log.appendFolder(path);
  });
}

}  // namespace vlq
