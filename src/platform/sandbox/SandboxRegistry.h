#pragma once
// The machine's registry: advapi32's behaviour over the keys of a RegistryTree, kept in a registry
// file that is read when the registry is made and written again, whole and atomically, after
// every change.
//
// As advapi32 does (Wine's measured behaviour where Windows leaves it open): handles are small
// numbers, multiples of 4; a predefined root opened with an empty path is the root's own handle;
// a path may end in backslashes and hold empty components, but may not begin with one
// (BadPathname; HKEY_CLASSES_ROOT lets an open drop one); a path longer than 260 characters is
// MoreData and a component longer than 256 InvalidParameter, as the ANSI functions give them;
// querying needs KEY_QUERY_VALUE and writing KEY_SET_VALUE, creating and deleting need no right
// on the parent; a key with sub-keys is not deleted (AccessDenied), nor is a root; every use of a
// deleted key but closing it is KeyDeleted; a key more than 512 levels below its root is not
// created (InvalidParameter, as Windows refuses it).
//
// These are the ANSI functions: names and the data of the string types come in and go out as
// code-page text, and are kept as UTF-16. A name that has no code-page form cannot be reached by
// name, as on Windows.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/sandbox/RegistryTree.h"

namespace vlq::sandbox {

class SandboxRegistry : public Registry {
 public:
  // Reads the registry file when it exists. Throws vlq::Error when it cannot be read.
  explicit SandboxRegistry(std::filesystem::path file);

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
  uint32_t enumKey(RegKey key, uint32_t index, std::string* name) override;
  uint32_t closeKey(RegKey key) override;

  const std::filesystem::path& file() const { return file_; }
  // The keys and values as they are now, as the registry file holds them after a save.
  const RegistryTree& tree() const { return tree_; }
  // Writes the registry file now; throws vlq::Error when it cannot.
  void save() const;

  // Applies a registry file's keys, values and deletions, as regedit imports it, and saves: all
  // or nothing, since a file with a line that cannot be read is refused before anything changes.
  // Throws vlq::Error.
  void import(std::string_view bytes, const std::string& source);
  // The key at a full path (HKEY_CURRENT_USER\Software, abbreviations too) and the keys below it
  // as a registry file; the whole registry for an empty path. Throws vlq::Error for a key that
  // does not exist.
  std::string exportKey(std::u16string_view path);
  // The names of the sub-keys of the key at a full path, in the registry's order; none when the
  // key does not exist.
  std::vector<std::u16string> subKeyNames(std::u16string_view path);

 private:
  struct Handle {
    std::shared_ptr<RegistryKey> key;
    uint32_t access = 0;
  };

  // The key at a full path (its root by name or abbreviation); null when there is none.
  std::shared_ptr<RegistryKey> keyAt(std::u16string_view path);
  // The key and rights of a handle, predefined or open; null key for an invalid handle.
  Handle lookUp(RegKey handle);
  RegKey newHandle(std::shared_ptr<RegistryKey> key, uint32_t access);
  // Saves after a change; the result code of a failed save.
  uint32_t changed() const;

  std::filesystem::path file_;
  RegistryTree tree_;
  std::map<RegKey, Handle> handles_;
};

}  // namespace vlq::sandbox
