/*
 * Keeps a registry in memory as three root keys, with shared pointers owning downwards from parent
 * to child and plain pointers leading back up. Paths are cut into components, and find and create
 * step through them one key at a time, each step a lookup by lower-cased name. The other two
 * predefined roots are paths below the first one, so asking for them by handle or by name may add
 * keys. Because the upward pointer owns nothing, it is cleared whenever a key outlives its place
 * under a parent.
 */
#include "platform/sandbox/RegistryTree.h"

#include <algorithm>
#include <array>

#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

// Calls visit with each non-empty component of a backslash path, in order.
template <class Visit>
void forEachComponent(std::u16string_view path, Visit&& visit) {
  while (!path.empty()) {
    // Without a further backslash find gives npos, which min turns into the rest of the path. For
    // A\\B with two backslashes the ends are 1, 0 and 1, so only A and B are visited.
    const std::size_t end = std::min(path.find(u'\\'), path.size());
    if (end > 0) visit(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
}

struct RootName {
  std::u16string_view full;
  std::u16string_view abbreviation;
  RegKey handle;
};

constexpr std::array<RootName, 5> kRootNames = {{
    {u"HKEY_LOCAL_MACHINE", u"HKLM", regroot::LocalMachine},
    {u"HKEY_CURRENT_USER", u"HKCU", regroot::CurrentUser},
    {u"HKEY_USERS", u"HKU", regroot::Users},
    {u"HKEY_CLASSES_ROOT", u"HKCR", regroot::ClassesRoot},
    {u"HKEY_CURRENT_CONFIG", u"HKCC", regroot::CurrentConfig},
}};

constexpr std::u16string_view kClassesPath = u"SOFTWARE\\Classes";
constexpr std::u16string_view kCurrentConfigPath =
    u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";

}  // namespace

// The depth is fixed here and stays the same when the key is later detached from its parent.
RegistryKey::RegistryKey(std::u16string name, RegistryKey* parent)
    : name_(std::move(name)), parent_(parent), depth_(parent ? parent->depth_ + 1 : 0) {}

RegistryKey::~RegistryKey() {
  // The keys below are freed one at a time, each after its own sub-keys were taken from it, so
  // that no destructor runs inside another. A key that a handle still holds keeps its sub-keys.
  std::vector<std::shared_ptr<RegistryKey>> pending;
  const auto takeSubKeys = [&pending](RegistryKey& key) {
    for (auto& entry : key.subKeys_) pending.push_back(std::move(entry.second));
    key.subKeys_.clear();
  };
  takeSubKeys(*this);
  while (!pending.empty()) {
    // Taking the pointer out of the vector first makes a count of 1 mean that this loop is the
    // sole owner, and keeps the key valid while takeSubKeys grows the vector.
    const std::shared_ptr<RegistryKey> key = std::move(pending.back());
    pending.pop_back();
    if (key.use_count() == 1)
      takeSubKeys(*key);
    else
      key->parent_ = nullptr;
  }
}

std::shared_ptr<RegistryKey> RegistryKey::subKey(std::u16string_view name) const {
  const auto at = subKeys_.find(lowerUtf16(name));
  return at == subKeys_.end() ? nullptr : at->second;
}

std::shared_ptr<RegistryKey> RegistryKey::addSubKey(std::u16string name) {
  auto key = std::make_shared<RegistryKey>(name, this);
  // emplace leaves an existing entry alone, so the name must be new, or the returned key would not
  // be in the tree; create looks it up first.
  subKeys_.emplace(lowerUtf16(name), key);
  return key;
}

void RegistryKey::removeSubKey(const RegistryKey& child) {
  const auto at = subKeys_.find(lowerUtf16(child.name()));
  // The address is compared too, so a newer key under the same name is not removed in place of
  // child.
  if (at == subKeys_.end() || at->second.get() != &child) return;
  std::vector<RegistryKey*> marking = {at->second.get()};
  while (!marking.empty()) {
    RegistryKey* key = marking.back();
    marking.pop_back();
    key->deleted_ = true;
    for (const auto& entry : key->subKeys_) marking.push_back(entry.second.get());
  }
  // This must precede erase, which may free the key. Keys further down stay linked to it.
  at->second->parent_ = nullptr;
  subKeys_.erase(at);
}

const RegistryValue* RegistryKey::value(std::u16string_view name) const {
  const auto at = valueIndex_.find(lowerUtf16(name));
  // The pointer leads into values_, so adding or deleting a value may invalidate it.
  return at == valueIndex_.end() ? nullptr : &values_[at->second];
}

void RegistryKey::setValue(std::u16string_view name, uint32_t type, std::vector<uint8_t> data) {
  // The size before the push is the place a new value will get; for a known name emplace changes
  // nothing and yields the old place.
  const auto [at, added] = valueIndex_.emplace(lowerUtf16(name), values_.size());
  if (added) {
    values_.push_back({std::u16string(name), type, std::move(data)});
    return;
  }
  RegistryValue& value = values_[at->second];
  value.type = type;
  value.data = std::move(data);
}

bool RegistryKey::deleteValue(std::u16string_view name) {
  const auto at = valueIndex_.find(lowerUtf16(name));
  if (at == valueIndex_.end()) return false;
  const std::size_t place = at->second;
  valueIndex_.erase(at);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(place));
  // Later values moved down by one: after deleting place 1 of 0, 1, 2, the entry holding 2 must
  // hold 1.
  for (auto& entry : valueIndex_)
    if (entry.second > place) --entry.second;
  return true;
}

RegistryTree::RegistryTree() {
  // predefined relies on this order for its indexes.
  for (const char16_t* name : {u"HKEY_LOCAL_MACHINE", u"HKEY_CURRENT_USER", u"HKEY_USERS"})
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
      return create(roots_[0], kClassesPath, true);
    case regroot::CurrentConfig:
      return create(roots_[0], kCurrentConfigPath, true);
    default:
      return nullptr;
  }
}

std::u16string RegistryTree::predefinedPath(RegKey handle) {
  switch (handle) {
    case regroot::ClassesRoot:
      return std::u16string(u"HKEY_LOCAL_MACHINE\\") + std::u16string(kClassesPath);
    case regroot::CurrentConfig:
      return std::u16string(u"HKEY_LOCAL_MACHINE\\") + std::u16string(kCurrentConfigPath);
    default:
      for (const RootName& root : kRootNames)
        if (root.handle == handle) return std::u16string(root.full);
      return {};
  }
}

std::shared_ptr<RegistryKey> RegistryTree::rootByName(std::u16string_view name) {
  const std::u16string lower = lowerUtf16(name);
  for (const RootName& root : kRootNames)
    if (lower == lowerUtf16(root.full) || lower == lowerUtf16(root.abbreviation))
      return predefined(root.handle);
  return nullptr;
}

std::size_t RegistryTree::depthOf(std::u16string_view path) {
  std::size_t depth = 0;
  forEachComponent(path, [&](std::u16string_view) { ++depth; });
  return depth;
}

std::shared_ptr<RegistryKey> RegistryTree::find(std::shared_ptr<RegistryKey> from,
                                                std::u16string_view path) {
  forEachComponent(path, [&](std::u16string_view name) {
    // After a missing component from stays null and the rest is skipped; an empty path returns
    // from itself.
    if (from) from = from->subKey(name);
  });
  return from;
}

std::shared_ptr<RegistryKey> RegistryTree::create(std::shared_ptr<RegistryKey> from,
                                                  std::u16string_view path, bool listCreated,
                                                  std::size_t* made) {
  if (made) *made = 0;
  forEachComponent(path, [&](std::u16string_view name) {
    auto next = from->subKey(name);
    if (!next) {
      // A new key has no sub-keys, so everything after the first missing component is made too:
      // with A present, A\B\C sets made to 2.
      next = from->addSubKey(std::u16string(name));
      if (listCreated) next->setListed();
      if (made) ++*made;
    }
    from = std::move(next);
  });
  return from;
}

std::u16string RegistryTree::fullPath(const RegistryKey& key) {
  std::vector<const RegistryKey*> chain;
  // For a detached key the chain ends at the topmost removed key, so the path then lacks the
  // root's name.
  for (const RegistryKey* at = &key; at; at = at->parent()) chain.push_back(at);
  std::u16string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += u'\\';
    path += (*it)->name();
  }
  return path;
}

}  // namespace vlq::sandbox
