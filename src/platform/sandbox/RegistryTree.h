#pragma once
// The registry in memory: keys holding values and sub-keys, under the roots that the machine
// keeps (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_USERS). As on Windows, HKEY_CLASSES_ROOT is
// the key SOFTWARE\Classes of HKEY_LOCAL_MACHINE, and HKEY_CURRENT_CONFIG its key
// SYSTEM\CurrentControlSet\Hardware Profiles\Current. Names are code-page text, matched
// without regard to case and kept in the case they were created in.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace vlq::sandbox {

struct RegistryValue {
  std::string name;  // empty for the key's default value
  uint32_t type = 0;
  std::vector<uint8_t> data;
  friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

class RegistryKey {
 public:
  RegistryKey(std::string name, RegistryKey* parent) : name_(std::move(name)), parent_(parent) {}
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  const std::string& name() const { return name_; }
  RegistryKey* parent() const { return parent_; }
  // A deleted key stays alive for the handles still open on it.
  bool deleted() const { return deleted_; }

  // Sub-keys in the order of their names without regard to case, as Windows lists them.
  const std::vector<std::shared_ptr<RegistryKey>>& subKeys() const { return subKeys_; }
  std::shared_ptr<RegistryKey> subKey(std::string_view name) const;
  // Adds a sub-key that does not exist yet.
  std::shared_ptr<RegistryKey> addSubKey(std::string name);
  // Removes a sub-key and marks it and every key below it deleted.
  void removeSubKey(const RegistryKey& child);

  // Values in the order they were first written.
  const std::vector<RegistryValue>& values() const { return values_; }
  const RegistryValue* value(std::string_view name) const;
  // Writes a value; an existing value keeps the case of its name.
  void setValue(std::string_view name, uint32_t type, std::vector<uint8_t> data);
  bool deleteValue(std::string_view name);

 private:
  void markDeleted();

  std::string name_;
  RegistryKey* parent_;
  bool deleted_ = false;
  std::vector<std::shared_ptr<RegistryKey>> subKeys_;
  std::vector<RegistryValue> values_;
};

class RegistryTree {
 public:
  RegistryTree();

  // The roots the machine keeps, in the order the registry file lists them.
  const std::vector<std::shared_ptr<RegistryKey>>& roots() const { return roots_; }

  // The key a predefined handle stands for; the keys that HKEY_CLASSES_ROOT and
  // HKEY_CURRENT_CONFIG name are created when missing. Null for a handle that is not predefined.
  std::shared_ptr<RegistryKey> predefined(RegKey handle);
  // The same by a root's name as a registry file writes it: the full name (HKEY_LOCAL_MACHINE)
  // or its abbreviation (HKLM), in any case.
  std::shared_ptr<RegistryKey> rootByName(std::string_view name);

  // The key at a backslash path below from (empty components are skipped), or null.
  static std::shared_ptr<RegistryKey> find(std::shared_ptr<RegistryKey> from,
                                           std::string_view path);
  // The key at a path below from, creating the missing keys along it; created tells whether any
  // was.
  static std::shared_ptr<RegistryKey> create(std::shared_ptr<RegistryKey> from,
                                             std::string_view path, bool* created = nullptr);
  // The full path of a key, beginning with its root's name.
  static std::string fullPath(const RegistryKey& key);

 private:
  std::vector<std::shared_ptr<RegistryKey>> roots_;
};

}  // namespace vlq::sandbox
