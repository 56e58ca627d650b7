#include "Setup/Modulo1.h"

#include <array>
#include <span>
#include <vector>

#include "common/ErrorModes.h"
#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq {

std::string ShellFolderPath(Registry& registry, const std::string& name) {
  return RegistryText(registry, regroot::CurrentUser, kShellFoldersKey, name);
}

std::string ClassDefaultValue(Registry& registry, const std::string& subKey) {
  return RegistryText(registry, regroot::ClassesRoot, subKey, "");
}

uint32_t CreateRegistryKey(Registry& registry, const std::string& subKey, RegKey root) {
  RegKeyHandle key(registry);
  return registry.createKey(root, subKey, 0, "", 0, regaccess::AllButDelete, key.out(), nullptr);
}

uint32_t SetRegistryValue(Registry& registry, RegKey root, const std::string& subKey,
                          const std::string& valueName, const TextOrNumber& value, uint32_t type) {
  RegKeyHandle key(registry);
  if (const uint32_t opened = registry.openKey(root, subKey, 0, regaccess::AllButDelete, key.out()))
    return opened;
  return WriteRegistryValue(registry, key.get(), valueName, type, value);
}

uint32_t WriteRegistryValue(Registry& registry, RegKey key, const std::string& valueName,
                            uint32_t type, const TextOrNumber& value) {
  switch (type) {
    case regtype::Sz:
      return registry.setValue(key, valueName, 0, type, textData(value.asText()));
    case regtype::Binary:
    case regtype::Dword: {
      // The conversion comes before the write, so a value that throws leaves the registry value
      // untouched. The unsigned form gives the bit pattern to split: 0x12345678 becomes 78 56 34
      // 12, of which Binary stores 78 56 34.
      const auto number = static_cast<uint32_t>(value.asInt32());
      const std::array<uint8_t, 4> bytes = {
          static_cast<uint8_t>(number), static_cast<uint8_t>(number >> 8),
          static_cast<uint8_t>(number >> 16), static_cast<uint8_t>(number >> 24)};
      const std::size_t length = type == regtype::Binary ? 3 : 4;
      return registry.setValue(key, valueName, 0, type, std::span(bytes).first(length));
    }
    default:
      return 0;
  }
}

FolderMade MakeDirLogged(FileSystem& fileSystem, UninstallLog& log, const std::string& path) {
  try {
    fileSystem.attributes(path);
    return FolderMade::There;  // not the install's
  } catch (const PlatformError& error) {
    if (error.code() != winerr::FileNotFound && error.code() != winerr::PathNotFound)
      return FolderMade::There;
  } catch (const Error&) {
    return FolderMade::There;
  }
  return skipStep([&] {
    log.appendFolder(path);
    fileSystem.createFolder(path);
  })
             ? FolderMade::Made
             : FolderMade::Failed;
}

}  // namespace vlq
