#pragma once
// The registry in memory: keys holding values and sub-keys, under the roots that the machine
// keeps (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS). As on Windows, HKEY_CLASSES_ROOT is
// the key SOFTWARE\Classes of HKEY_LOCAL_MACHINE, and HKEY_CURRENT_CONFIG its key
// SYSTEM\CurrentControlSet\Hardware Profiles\Current.
//
// As Windows keeps them, names are UTF-16, matched without regard to case (lowerUtf16) and kept in
// the case they were created in, and the data of the string types (REG_SZ, REG_EXPAND_SZ,
// REG_MULTI_SZ) is UTF-16LE; code-page text is the business of the ANSI functions alone. Sub-keys
// and values are found by their lower-case names in logarithmic time, and nothing walks the tree
// by recursion: a registry of any shape is loaded, written and freed in time and stack that the
// number of its keys bounds.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace vlq::sandbox {

struct RegistryValue {
  std::u16string name;  // empty for the key's default value
  uint32_t type = 0;
  std::vector<uint8_t> data;
  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryKey {
 public:
  // Sub-keys by their lower-case names: in the order Wine's regedit lists them.
  using SubKeys = std::map<std::u16string, std::shared_ptr<RegistryKey>, std::less<>>;

  // The deepest level below its root at which a key may lie, as on Windows.
  static constexpr std::size_t kMaxDepth = 512;

  RegistryKey(std::u16string name, RegistryKey* parent);
  ~RegistryKey();
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  const std::u16string& name() const { return name_; }
  // Null for a root, and for a key removed from its parent or whose parent is gone.
  RegistryKey* parent() const { return parent_; }
  // The number of levels below the root.
  std::size_t depth() const { return depth_; }
  // A deleted key stays alive for the handles still open on it.
  bool deleted() const { return deleted_; }
  // Whether the registry file gives the key a section of its own even without values: a key read
  // from a section, or made by the programs. Keys met on the way to a section are not.
  bool listed() const { return listed_; }
  void setListed() { listed_ = true; }

  const SubKeys& subKeys() const { return subKeys_; }
  std::shared_ptr<RegistryKey> subKey(std::u16string_view name) const;
  // Adds a sub-key that does not exist yet.
  std::shared_ptr<RegistryKey> addSubKey(std::u16string name);
  // Removes a sub-key and marks it and every key below it deleted.
  void removeSubKey(const RegistryKey& child);

  // Values in the order they were first written.
  const std::vector<RegistryValue>& values() const { return values_; }
  const RegistryValue* value(std::u16string_view name) const;
  // Writes a value; an existing value keeps the case of its name and its place.
  void setValue(std::u16string_view name, uint32_t type, std::vector<uint8_t> data);
  bool deleteValue(std::u16string_view name);

 private:
  std::u16string name_;
  RegistryKey* parent_;
  std::size_t depth_;
  bool deleted_ = false;
  bool listed_ = false;
  SubKeys subKeys_;
  std::vector<RegistryValue> values_;
  std::map<std::u16string, std::size_t, std::less<>> valueIndex_;  // lower-case name -> place
};

class RegistryTree {
 public:
  RegistryTree();

  // The roots the machine keeps, in the order the registry file lists them.
  const std::vector<std::shared_ptr<RegistryKey>>& roots() const { return roots_; }

  // The key a predefined handle stands for; the keys that HKEY_CLASSES_ROOT and
  // HKEY_CURRENT_CONFIG name are created (listed) when missing. Null for a handle that is not
  // predefined.
  std::shared_ptr<RegistryKey> predefined(RegKey handle);
  // The same by a root's name as a registry file writes it: the full name (HKEY_LOCAL_MACHINE)
  // or its abbreviation (HKLM), in any case.
  std::shared_ptr<RegistryKey> rootByName(std::u16string_view name);

  // The number of non-empty components of a backslash path.
  static std::size_t depthOf(std::u16string_view path);
  // The key at a backslash path below from (empty components are skipped), or null.
  static std::shared_ptr<RegistryKey> find(std::shared_ptr<RegistryKey> from,
                                           std::u16string_view path);
  // The key at a path below from, creating the missing keys along it (listed when listCreated);
  // made tells how many were: the last ones of the path. The caller keeps the path within
  // kMaxDepth.
  static std::shared_ptr<RegistryKey> create(std::shared_ptr<RegistryKey> from,
                                             std::u16string_view path, bool listCreated,
                                             std::size_t* made = nullptr);
  // The full path of a key, beginning with its root's name.
  static std::u16string fullPath(const RegistryKey& key);
  // The full path that a predefined handle's key has in the registry file (HKEY_CLASSES_ROOT is
  // HKEY_LOCAL_MACHINE\SOFTWARE\Classes); empty for a handle that is not predefined.
  static std::u16string predefinedPath(RegKey handle);

 private:
  std::vector<std::shared_ptr<RegistryKey>> roots_;
};

}  // namespace vlq::sandbox
