#include "platform/sandbox/SandboxRegistry.h"

#include <span>
#include <string_view>

#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

constexpr uint32_t kRegistryIoFailed = 1016;  // ERROR_REGISTRY_IO_FAILED
constexpr uint32_t kCreatedNewKey = 1;
constexpr uint32_t kOpenedExistingKey = 2;

// These limits are compared with code-page bytes, before the names are converted to UTF-16.
constexpr std::size_t kMaxPathLength = 260;
constexpr std::size_t kMaxKeyNameLength = 256;
constexpr std::size_t kMaxValueNameLength = 16383;

constexpr uint32_t kKeyAllAccess = 0xF003F;
constexpr uint32_t kKeyWrite = 0x20006;
constexpr uint32_t kMaximumAllowed = 0x02000000;
constexpr uint32_t kGenericRead = 0x80000000;
constexpr uint32_t kGenericWrite = 0x40000000;
constexpr uint32_t kGenericExecute = 0x20000000;
constexpr uint32_t kGenericAll = 0x10000000;

// Relies on the predefined handles being one unbroken range. A number in it need not have a key in
// the tree; lookUp returns an empty handle for one that has none.
bool isPredefined(RegKey handle) {
  return handle >= regroot::ClassesRoot && handle <= regroot::CurrentConfig;
}

// The rights a requested access mask grants, generic rights mapped as for keys.
uint32_t granted(uint32_t access) {
  // Bits are only added, the generic ones stay set: 0x40000000 becomes 0x40020006. A mask of 0
  // grants nothing, so a key opened with it can be held but not read or written.
  if (access & (kMaximumAllowed | kGenericAll)) access |= kKeyAllAccess;
  if (access & (kGenericRead | kGenericExecute)) access |= regaccess::Read;
  if (access & kGenericWrite) access |= kKeyWrite;
  return access;
}

// The API takes C strings: a NUL ends a name.
std::string_view cString(const std::string& text) {
  // Without a NUL, find gives npos and the whole text is kept. The view borrows the caller's
  // string, which must outlive it.
  return std::string_view(text).substr(0, text.find('\0'));
}

std::string_view bytesOf(std::span<const uint8_t> data) {
  return std::string_view(reinterpret_cast<const char*>(data.data()), data.size());
}

// The result code of a key path that cannot name a key, or Success.
uint32_t checkPath(std::string_view path) {
  // The limit is inclusive: 260 bytes pass, 261 do not. An empty path passes, and the callers
  // decide what it means.
  if (path.size() > kMaxPathLength) return winerr::MoreData;
  if (!path.empty() && path.front() == '\\') return winerr::BadPathname;
  std::size_t length = 0;
  for (const char c : path) {
    // Counts the bytes of the current name and starts again at each backslash, so the limit
    // applies to single names: 256 bytes pass and the 257th fails.
    length = c == '\\' ? 0 : length + 1;
    if (length > kMaxKeyNameLength) return winerr::InvalidParameter;
    // A line end in a key name would break the registry file's [key] lines.
    if (c == '\r' || c == '\n') return winerr::InvalidParameter;
  }
  return winerr::Success;
}

// The key at a full path of a tree (its root by name or abbreviation); null when there is none.
std::shared_ptr<RegistryKey> keyIn(RegistryTree& tree, std::u16string_view path) {
  const std::size_t slash = path.find(u'\\');
  const auto root = tree.rootByName(path.substr(0, slash));
  return root ? RegistryTree::find(root,
                                   slash == std::u16string_view::npos ? u"" : path.substr(slash))
              : nullptr;
}

// A change's section of a key, with the value written in it, if any.
RegFile::ChangedKey section(const RegistryKey& key, const RegistryValue* value = nullptr) {
  return {RegistryTree::fullPath(key), value, false, std::nullopt};
}

}  // namespace

SandboxRegistry::SandboxRegistry(std::filesystem::path file) : file_(std::move(file)) {
  // A machine without a registry file starts empty; one that cannot be read is never replaced.
  const auto lock = file_.lockForReading();
  update();
}

SandboxRegistry::~SandboxRegistry() {
  if (!file_.appended()) return;
  try {
    save();
  } catch (const Error&) {
    // The appended changes stay in the file, which holds the whole registry as it is.
  }
}

void SandboxRegistry::update() {
  if (auto fresh = file_.update(tree_)) adopt(std::move(*fresh));
}

void SandboxRegistry::adopt(RegistryTree fresh) {
  std::vector<std::pair<Handle*, std::shared_ptr<RegistryKey>>> moves;
  for (auto& [number, handle] : handles_)
    if (!handle.key->deleted())
      moves.emplace_back(&handle, keyIn(fresh, RegistryTree::fullPath(*handle.key)));
  for (auto& [handle, key] : moves) {
    if (key)
      handle->key = std::move(key);
    else if (RegistryKey* parent = handle->key->parent())
      parent->removeSubKey(*handle->key);
  }
  tree_ = std::move(fresh);
}

SharedRegistryFile::Lock SandboxRegistry::reading() {
  auto lock = file_.lockForReading();
  try {
    update();
  } catch (const Error&) {
    // Answered from the keys as last read.
  }
  return lock;
}

std::optional<SharedRegistryFile::Lock> SandboxRegistry::changing() {
  try {
    auto lock = file_.lockForChange();
    update();
    return lock;
  } catch (const Error&) {
    return std::nullopt;
  }
}

const RegistryTree& SandboxRegistry::tree() {
  const auto lock = reading();
  return tree_;
}

// An empty handle stands for an unknown number. The copy returned shares ownership of the key,
// which therefore stays alive through the call. Predefined keys have full access and no entry in
// the table.
SandboxRegistry::Handle SandboxRegistry::lookUp(RegKey handle) {
  if (isPredefined(handle)) {
    auto key = tree_.predefined(handle);
    if (key) return {std::move(key), kKeyAllAccess};
    return {};
  }
  const auto at = handles_.find(handle);
  return at == handles_.end() ? Handle{} : at->second;
}

RegKey SandboxRegistry::newHandle(std::shared_ptr<RegistryKey> key, uint32_t access) {
  // Takes the lowest free multiple of 4, so closed numbers are used again: with 4, 8 and 12 open,
  // closing 8 makes 8 the next one. 0 is never given out, as the callers use it for no key.
  RegKey handle = 4;
  while (handles_.count(handle)) handle += 4;
  handles_[handle] = {std::move(key), granted(access)};
  return handle;
}

void SandboxRegistry::save() {
  const auto lock = file_.lockForChange();
  update();
  file_.replace(tree_);
}

void SandboxRegistry::import(std::string_view bytes, const std::string& source) {
  RegistryTree trial;
  RegFile::read(bytes, trial, source);
  const auto lock = file_.lockForChange();
  update();
  RegFile::read(bytes, tree_, source);
  file_.replace(tree_);
}

std::shared_ptr<RegistryKey> SandboxRegistry::keyAt(std::u16string_view path) {
  return keyIn(tree_, path);
}

std::string SandboxRegistry::exportKey(std::u16string_view path) {
  const auto lock = reading();
  if (path.empty()) return RegFile::write(tree_);
  const auto key = keyAt(path);
  if (!key) throw Error("the registry has no key " + utf16ToUtf8(path));
  return RegFile::write(*key);
}

std::vector<std::u16string> SandboxRegistry::subKeyNames(std::u16string_view path) {
  const auto lock = reading();
  std::vector<std::u16string> names;
  if (const auto key = keyAt(path))
    for (const auto& [folded, subKey] : key->subKeys()) names.push_back(subKey->name());
  return names;
}

uint32_t SandboxRegistry::changed(const std::vector<RegFile::ChangedKey>& keys) {
  try {
    file_.append(RegFile::change(keys), tree_);
    return winerr::Success;
  } catch (const Error&) {
    return kRegistryIoFailed;
  }
}

uint32_t SandboxRegistry::openKey(RegKey root, const std::string& subKey, uint32_t /*options*/,
                                  uint32_t access, RegKey* key) {
  if (!key) return winerr::InvalidParameter;
  *key = 0;
  const auto lock = reading();
  std::string_view path = cString(subKey);
  if (root == regroot::ClassesRoot && !path.empty() && path.front() == '\\') path.remove_prefix(1);
  const Handle parent = lookUp(root);
  if (!parent.key) return winerr::InvalidHandle;
  if (path.empty() && isPredefined(root)) {
    *key = root;
    return winerr::Success;
  }
  if (const uint32_t bad = checkPath(path)) return bad;
  if (parent.key->deleted()) return winerr::KeyDeleted;
  auto found = RegistryTree::find(parent.key, ansiToUtf16(path));
  if (!found) return winerr::FileNotFound;
  *key = newHandle(std::move(found), access);
  return winerr::Success;
}

uint32_t SandboxRegistry::queryValue(RegKey key, const std::string& valueName, uint32_t* type,
                                     std::span<uint8_t> data, uint32_t* size) {
  const auto room = static_cast<uint32_t>(data.size());
  // As advapi32 does before it looks: no type, and the size is the room given.
  if (size) *size = room;
  if (type) *type = regtype::None;
  const auto lock = reading();
  const Handle handle = lookUp(key);
  if (const uint32_t refused = refusal(handle, regaccess::QueryValue)) return refused;
  const RegistryValue* value = handle.key->value(ansiToUtf16(cString(valueName)));
  if (!value) return winerr::FileNotFound;

  // The string types are handed over in the code page.
  const std::string ansi =
      isStringType(value->type) ? utf16ToAnsi(littleEndianToUtf16(bytesOf(value->data))) : "";
  const std::string_view stored = isStringType(value->type) ? ansi : bytesOf(value->data);
  const auto length = static_cast<uint32_t>(stored.size());
  uint32_t result = winerr::Success;
  if (!data.empty()) {
    if (length > room) {
      result = winerr::MoreData;
    } else {
      std::copy(stored.begin(), stored.end(), data.begin());
      // A text stored without its NUL gets one when there is room, as Windows adds it.
      if (isStringType(value->type) && length > 0 && length < room && data[length - 1] != 0)
        data[length] = 0;
    }
  }
  if (type) *type = value->type;
  if (size) *size = length;
  return result;
}

uint32_t SandboxRegistry::createKey(RegKey root, const std::string& subKey, uint32_t reserved,
                                    const std::string& /*keyClass*/, uint32_t /*options*/,
                                    uint32_t access, RegKey* key, uint32_t* disposition) {
  if (!key) return winerr::InvalidParameter;
  *key = 0;
  if (reserved != 0) return winerr::InvalidParameter;
  const auto lock = changing();
  if (!lock) return kRegistryIoFailed;
  const Handle parent = lookUp(root);
  if (!parent.key) return winerr::InvalidHandle;
  const std::string_view path = cString(subKey);
  if (const uint32_t bad = checkPath(path)) return bad;
  if (parent.key->deleted()) return winerr::KeyDeleted;
  const std::u16string name = ansiToUtf16(path);
  if (parent.key->depth() + RegistryTree::depthOf(name) > RegistryKey::kMaxDepth)
    return winerr::InvalidParameter;
  std::size_t made = 0;
  auto found = RegistryTree::create(parent.key, name, true, &made);
  // The change: a section for each key made, from the top down.
  std::vector<RegFile::ChangedKey> keys(made);
  const RegistryKey* at = found.get();
  for (std::size_t i = made; i-- > 0; at = at->parent()) keys[i] = section(*at);
  *key = newHandle(std::move(found), access);
  // An empty path reports a new key, as Windows' (Wine's) key creation does.
  if (disposition) *disposition = made > 0 || path.empty() ? kCreatedNewKey : kOpenedExistingKey;
  return made > 0 ? changed(keys) : winerr::Success;
}

uint32_t SandboxRegistry::setValue(RegKey key, const std::string& valueName, uint32_t /*reserved*/,
                                   uint32_t type, std::span<const uint8_t> data) {
  const auto lock = changing();
  if (!lock) return kRegistryIoFailed;
  const Handle handle = lookUp(key);
  if (const uint32_t refused = refusal(handle, regaccess::SetValue)) return refused;
  const std::string_view name = cString(valueName);
  if (name.size() > kMaxValueNameLength) return winerr::InvalidParameter;
  // The bytes are stored as given, nothing past them read; the string types' code-page text is
  // kept as UTF-16.
  const std::string_view bytes = bytesOf(data);
  const std::string stored =
      isStringType(type) ? utf16ToLittleEndian(ansiToUtf16(bytes)) : std::string(bytes);
  const std::u16string valueName16 = ansiToUtf16(name);
  handle.key->setValue(valueName16, type, std::vector<uint8_t>(stored.begin(), stored.end()));
  // A key that a change names has a section of its own, as the file read back gives it.
  handle.key->setListed();
  return changed({section(*handle.key, handle.key->value(valueName16))});
}

uint32_t SandboxRegistry::deleteKey(RegKey root, const std::string& subKey) {
  const auto lock = changing();
  if (!lock) return kRegistryIoFailed;
  const Handle parent = lookUp(root);
  if (!parent.key) return winerr::InvalidHandle;
  const std::string_view path = cString(subKey);
  if (const uint32_t bad = checkPath(path)) return bad;
  if (parent.key->deleted()) return winerr::KeyDeleted;
  const auto found = RegistryTree::find(parent.key, ansiToUtf16(path));
  if (!found) return winerr::FileNotFound;
  // A predefined key is never deleted, nor a key that has sub-keys.
  if (!found->parent() || (isPredefined(root) && found == parent.key) || !found->subKeys().empty())
    return winerr::AccessDenied;
  RegFile::ChangedKey deletion = section(*found);
  deletion.deleted = true;
  found->parent()->removeSubKey(*found);
  return changed({deletion});
}

uint32_t SandboxRegistry::refusal(const Handle& handle, uint32_t right) {
  if (!handle.key) return winerr::InvalidHandle;
  if (!(handle.access & right)) return winerr::AccessDenied;
  if (handle.key->deleted()) return winerr::KeyDeleted;
  return winerr::Success;
}

uint32_t SandboxRegistry::deleteValue(RegKey key, const std::string& valueName) {
  const auto lock = changing();
  if (!lock) return kRegistryIoFailed;
  const Handle handle = lookUp(key);
  if (const uint32_t refused = refusal(handle, regaccess::SetValue)) return refused;
  const std::u16string name = ansiToUtf16(cString(valueName));
  const RegistryValue* value = handle.key->value(name);
  if (!value) return winerr::FileNotFound;
  RegFile::ChangedKey deletion = section(*handle.key);
  deletion.deletedValue = value->name;
  handle.key->deleteValue(name);
  return changed({deletion});
}

uint32_t SandboxRegistry::enumKey(RegKey key, uint32_t index, std::string* name) {
  const auto lock = reading();
  const Handle handle = lookUp(key);
  if (const uint32_t refused = refusal(handle, regaccess::EnumerateSubKeys)) return refused;
  const RegistryKey::SubKeys& subKeys = handle.key->subKeys();
  if (index >= subKeys.size()) return winerr::NoMoreItems;
  if (name) *name = utf16ToAnsi(std::next(subKeys.begin(), index)->second->name());
  return winerr::Success;
}

uint32_t SandboxRegistry::enumValue(RegKey key, uint32_t index, std::string* name) {
  const auto lock = reading();
  const Handle handle = lookUp(key);
  if (const uint32_t refused = refusal(handle, regaccess::QueryValue)) return refused;
  const std::vector<RegistryValue>& values = handle.key->values();
  if (index >= values.size()) return winerr::NoMoreItems;
  if (name) *name = utf16ToAnsi(values[index].name);
  return winerr::Success;
}

uint32_t SandboxRegistry::closeKey(RegKey key) {
  // A predefined key that the tree has closes with success any number of times and stays usable.
  // For the rest, erase returns 0 for a number unknown or already closed; a closed number is free
  // for newHandle.
  if (isPredefined(key) && lookUp(key).key) return winerr::Success;
  return handles_.erase(key) ? winerr::Success : winerr::InvalidHandle;
}

}  // namespace vlq::sandbox
