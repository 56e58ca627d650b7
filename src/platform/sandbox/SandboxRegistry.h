#pragma once
// The machine's registry: advapi32's behaviour over the keys of a RegistryTree, kept in a registry
// file that the programs of the machine share (SharedRegistryFile.h): every call brings the keys
// up to date with what other programs changed, and every change is in the file when the call
// returns.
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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SharedRegistryFile.h"

namespace vlq::sandbox {

class SandboxRegistry : public Registry {
 public:
  // Reads the registry file when it exists. Throws vlq::Error when it cannot be read.
  explicit SandboxRegistry(std::filesystem::path file);
  // A clean close: the file is written whole again when this registry appended changes to it.
  ~SandboxRegistry() override;
  SandboxRegistry(const SandboxRegistry&) = delete;
  SandboxRegistry& operator=(const SandboxRegistry&) = delete;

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

  const std::filesystem::path& file() const { return file_.path(); }
  // The keys and values as they are now, as the registry file holds them.
  const RegistryTree& tree();
  // Writes the registry file now, whole; throws vlq::Error when it cannot.
  void save();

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
  // Why a call that needs the access right cannot use the handle: an invalid handle, a right it was
  // not opened with, a deleted key; 0 when it can.
  static uint32_t refusal(const Handle& handle, uint32_t right);
  RegKey newHandle(std::shared_ptr<RegistryKey> key, uint32_t access);

  // The registry file locked for one call, and the keys brought up to date with it: for reading
  // (a file that cannot be read now leaves the keys as they were), or for a change (none when the
  // file cannot be read: the change is refused).
  SharedRegistryFile::Lock reading();
  std::optional<SharedRegistryFile::Lock> changing();
  // Brings the keys up to date; throws vlq::Error when the file cannot be read.
  void update();
  // Takes a registry read anew, the open handles following their keys by path; a handle whose key
  // it lacks holds a deleted key.
  void adopt(RegistryTree fresh);
  // Appends a change made in the keys to the file; the result code of a failed write.
  uint32_t changed(const std::vector<RegFile::ChangedKey>& keys);

  SharedRegistryFile file_;
  RegistryTree tree_;
  std::map<RegKey, Handle> handles_;
};

}  // namespace vlq::sandbox
