#include "platform/sandbox/RegistryTree.h"

#include <algorithm>
#include <array>

#include "platform/Ansi.h"

namespace vlq::sandbox {

namespace {

// Windows orders key names by their upper-case letters.
bool precedes(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(upperAnsi(x)) < static_cast<unsigned char>(upperAnsi(y));
  });
}

// Splits a backslash path into its non-empty components.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find('\\'), path.size());
    if (end > 0) parts.push_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return parts;
}

struct RootName {
  const char* full;
  const char* abbreviation;
  RegKey handle;
};

constexpr std::array<RootName, 5> kRootNames = {{
    {"HKEY_LOCAL_MACHINE", "HKLM", regroot::LocalMachine},
    {"HKEY_CURRENT_USER", "HKCU", regroot::CurrentUser},
    {"HKEY_USERS", "HKU", regroot::Users},
    {"HKEY_CLASSES_ROOT", "HKCR", regroot::ClassesRoot},
    {"HKEY_CURRENT_CONFIG", "HKCC", regroot::CurrentConfig},
}};

constexpr const char* kClassesPath = "SOFTWARE\\Classes";
constexpr const char* kCurrentConfigPath = "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";

}  // namespace

std::shared_ptr<RegistryKey> RegistryKey::subKey(std::string_view name) const {
  for (const auto& key : subKeys_)
    if (equalsNoCase(key->name(), name)) return key;
  return nullptr;
}

std::shared_ptr<RegistryKey> RegistryKey::addSubKey(std::string name) {
  auto key = std::make_shared<RegistryKey>(std::move(name), this);
  const auto at =
      std::upper_bound(subKeys_.begin(), subKeys_.end(), key,
                       [](const auto& a, const auto& b) { return precedes(a->name(), b->name()); });
  subKeys_.insert(at, key);
  return key;
}

void RegistryKey::removeSubKey(const RegistryKey& child) {
  const auto at = std::find_if(subKeys_.begin(), subKeys_.end(),
                               [&](const auto& key) { return key.get() == &child; });
  if (at == subKeys_.end()) return;
  (*at)->markDeleted();
  subKeys_.erase(at);
}

void RegistryKey::markDeleted() {
  deleted_ = true;
  for (const auto& key : subKeys_) key->markDeleted();
}

const RegistryValue* RegistryKey::value(std::string_view name) const {
  for (const auto& value : values_)
    if (equalsNoCase(value.name, name)) return &value;
  return nullptr;
}

void RegistryKey::setValue(std::string_view name, uint32_t type, std::vector<uint8_t> data) {
  for (auto& value : values_) {
    if (equalsNoCase(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  values_.push_back({std::string(name), type, std::move(data)});
}

bool RegistryKey::deleteValue(std::string_view name) {
  const auto at = std::find_if(values_.begin(), values_.end(), [&](const RegistryValue& value) {
    return equalsNoCase(value.name, name);
  });
  if (at == values_.end()) return false;
  values_.erase(at);
  return true;
}

RegistryTree::RegistryTree() {
  for (const char* name : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS"})
    roots_.push_back(std::make_shared<RegistryKey>(name, nullptr));
}

std::shared_ptr<RegistryKey> RegistryTree::predefined(RegKey handle) {
  switch (handle) {
    case regroot::LocalMachine:
      return roots_[0];
    case regroot::CurrentUser:
      return roots_[1];
    case regroot::Users:
      return roots_[2];
    case regroot::ClassesRoot:
      return create(roots_[0], kClassesPath);
    case regroot::CurrentConfig:
      return create(roots_[0], kCurrentConfigPath);
    default:
      return nullptr;
  }
}

std::shared_ptr<RegistryKey> RegistryTree::rootByName(std::string_view name) {
  for (const RootName& root : kRootNames)
    if (equalsNoCase(name, root.full) || equalsNoCase(name, root.abbreviation))
      return predefined(root.handle);
  return nullptr;
}

std::shared_ptr<RegistryKey> RegistryTree::find(std::shared_ptr<RegistryKey> from,
                                                std::string_view path) {
  for (const std::string_view name : components(path)) {
    if (!from) return nullptr;
    from = from->subKey(name);
  }
  return from;
}

std::shared_ptr<RegistryKey> RegistryTree::create(std::shared_ptr<RegistryKey> from,
                                                  std::string_view path, bool* created) {
  if (created) *created = false;
  for (const std::string_view name : components(path)) {
    auto next = from->subKey(name);
    if (!next) {
      next = from->addSubKey(std::string(name));
      if (created) *created = true;
    }
    from = std::move(next);
  }
  return from;
}

std::string RegistryTree::fullPath(const RegistryKey& key) {
  if (!key.parent()) return key.name();
  return fullPath(*key.parent()) + "\\" + key.name();
}

}  // namespace vlq::sandbox
