#include "platform/win32/Win32Registry.h"

#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

namespace {

// A RegKey is the handle's 32 bits: the predefined roots (HKEY_CLASSES_ROOT = 0x80000000, ...)
// and the handles the API returns pass through unchanged.
static_assert(sizeof(HKEY) == sizeof(RegKey), "RegKey holds an HKEY of the 32-bit build");

HKEY toHkey(RegKey key) {
  return reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(key));
}
RegKey fromHkey(HKEY key) {
  return static_cast<RegKey>(reinterpret_cast<std::uintptr_t>(key));
}

// LONG is signed, but the cast keeps the value of a Windows error number: ERROR_SUCCESS stays 0,
// ERROR_FILE_NOT_FOUND stays 2.
uint32_t result(LONG code) {
  return static_cast<uint32_t>(code);
}

// The key an open or a creation returns: none when it failed, whatever the API left behind.
RegKey keyOrNull(LONG code, HKEY key) {
  return code == ERROR_SUCCESS ? fromHkey(key) : 0;
}

}  // namespace

uint32_t Win32Registry::openKey(RegKey root, const std::string& subKey, uint32_t options,
                                uint32_t access, RegKey* key) {
  HKEY opened = nullptr;
  const LONG code =
      RegOpenKeyExA(toHkey(root), subKey.c_str(), options, access, key ? &opened : nullptr);
  if (key) *key = keyOrNull(code, opened);
  return result(code);
}

uint32_t Win32Registry::queryValue(RegKey key, const std::string& valueName, uint32_t* type,
                                   std::span<uint8_t> data, uint32_t* size) {
  DWORD valueType = 0;
  DWORD valueSize = static_cast<DWORD>(data.size());
  const LONG code =
      RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, type ? &valueType : nullptr,
                       data.empty() ? nullptr : data.data(), &valueSize);
  if (type) *type = valueType;
  if (size) *size = valueSize;
  return result(code);
}

uint32_t Win32Registry::createKey(RegKey root, const std::string& subKey, uint32_t reserved,
                                  const std::string& keyClass, uint32_t options, uint32_t access,
                                  RegKey* key, uint32_t* disposition) {
  // The API takes the class name as a non-const char*, so it gets a writable, NUL-terminated copy.
  std::vector<char> classBuffer(keyClass.begin(), keyClass.end());
  classBuffer.push_back('\0');
  HKEY created = nullptr;
  DWORD createdOrOpened = 0;
  const LONG code = RegCreateKeyExA(
      toHkey(root), subKey.c_str(), reserved, keyClass.empty() ? nullptr : classBuffer.data(),
      options, access, nullptr, key ? &created : nullptr, disposition ? &createdOrOpened : nullptr);
  if (key) *key = keyOrNull(code, created);
  if (disposition) *disposition = createdOrOpened;
  return result(code);
}

uint32_t Win32Registry::setValue(RegKey key, const std::string& valueName, uint32_t reserved,
                                 uint32_t type, std::span<const uint8_t> data) {
  // The bytes go through as they are, so string data must already include its terminating NUL.
  return result(RegSetValueExA(toHkey(key), valueName.c_str(), reserved, type, data.data(),
                               static_cast<DWORD>(data.size())));
}

uint32_t Win32Registry::deleteKey(RegKey root, const std::string& subKey) {
  // RegDeleteKeyA refuses a key that still has subkeys, so a tree must be deleted from its leaves
  // up.
  return result(RegDeleteKeyA(toHkey(root), subKey.c_str()));
}

uint32_t Win32Registry::deleteValue(RegKey key, const std::string& valueName) {
  return result(RegDeleteValueA(toHkey(key), valueName.c_str()));
}

uint32_t Win32Registry::enumKey(RegKey key, uint32_t index, std::string* name) {
  char buffer[256];  // the longest key name and its NUL
  DWORD size = sizeof buffer;
  const LONG code =
      RegEnumKeyExA(toHkey(key), index, buffer, &size, nullptr, nullptr, nullptr, nullptr);
  // On input size counts the NUL, on success it no longer does: "Software" gives 8. On failure,
  // including ERROR_NO_MORE_ITEMS past the last subkey, name keeps its old text.
  if (code == ERROR_SUCCESS && name) name->assign(buffer, size);
  return result(code);
}

uint32_t Win32Registry::enumValue(RegKey key, uint32_t index, std::string* name) {
  std::vector<char> buffer(16384);  // the longest value name and its NUL
  DWORD size = static_cast<DWORD>(buffer.size());
  const LONG code =
      RegEnumValueA(toHkey(key), index, buffer.data(), &size, nullptr, nullptr, nullptr, nullptr);
  if (code == ERROR_SUCCESS && name) name->assign(buffer.data(), size);
  return result(code);
}

uint32_t Win32Registry::closeKey(RegKey key) {
  return result(RegCloseKey(toHkey(key)));
}

}  // namespace vlq::win32
