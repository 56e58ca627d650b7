/*
 * Asks Windows directly about folders, files, shortcuts and registry values, and puts test state
 * in place or clears it away. The functions share no state: a registry function opens its own key
 * and a RegistryKey closes it on every return path. The optional readers turn a failed call into
 * nullopt, while the functions that write or delete report nothing, so a test has to read back
 * what it depends on. Registry data keeps its closing NUL, which lets registryValue results
 * compare equal to textValue.
 */
#include "e2e/WineMachine.h"

#include <objidl.h>
#include <shlobj.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/win32/ComHandles.h"

namespace vlq::e2e {

namespace {

// An open registry key, closed when it goes.
class RegistryKey {
 public:
  RegistryKey() = default;
  // A copy would close the same handle a second time.
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey() { close(); }
  HKEY get() const { return key_; }
  // For an out parameter: closes what is held, then hands out the address.
  HKEY* out() {
    close();
    return &key_;
  }
  void close() {
    if (key_) RegCloseKey(key_);
    key_ = nullptr;
  }

 private:
  HKEY key_ = nullptr;
};

// An empty path stays empty, so it never turns into the root "\"; a drive root such as "C:\" gains
// no second backslash.
std::string withBackslash(std::string path) {
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path;
}

std::wstring wide(const std::string& text) {
  // The length -1 makes the count include the closing NUL: "abc" gives 4, and the resize below
  // cuts that to 3. A failed conversion gives 0 and ends as an empty string.
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, out.data(), length);
  out.resize(static_cast<std::size_t>(length > 0 ? length - 1 : 0));
  return out;
}

}  // namespace

std::string windowsFolder() {
  char buffer[MAX_PATH] = {};
  GetWindowsDirectoryA(buffer, sizeof buffer);
  return withBackslash(buffer);
}

std::string systemFolder() {
  char buffer[MAX_PATH] = {};
  GetSystemDirectoryA(buffer, sizeof buffer);
  return withBackslash(buffer);
}

std::string shellFolder(const std::string& name) {
  const auto value =
      registryValue(HKEY_CURRENT_USER,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", name);
  // The data holds the value's closing NUL; going through c_str() ends the text at the first one.
  return value ? std::string(value->data.c_str()) : std::string();
}

std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(file), {}};
}

bool folderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test a
  // missing path would count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

void removePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::optional<LinkTarget> readLink(const std::string& path) {
  // Declared before the two pointers so that it is destroyed after them: the interfaces are
  // released first.
  const win32::ComInitialization com;
  win32::ComPtr<IShellLinkA> link;
  win32::ComPtr<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                              reinterpret_cast<void**>(link.put()))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put()))) ||
      FAILED(file->Load(wide(path).c_str(), STGM_READ)))
    return std::nullopt;
  char target[MAX_PATH] = {};
  char arguments[1024] = {};
  // SLGP_RAWPATH gives the path as the shortcut stores it, with environment variables left
  // unexpanded.
  if (FAILED(link->GetPath(target, sizeof target, nullptr, SLGP_RAWPATH)) ||
      FAILED(link->GetArguments(arguments, sizeof arguments)))
    return std::nullopt;
  return LinkTarget{target, arguments};
}

bool registryKeyExists(HKEY root, const std::string& key) {
  RegistryKey opened;
  return RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, opened.out()) == ERROR_SUCCESS;
}

std::optional<RegistryValue> registryValue(HKEY root, const std::string& key,
                                           const std::string& name) {
  RegistryKey opened;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_QUERY_VALUE, opened.out()) != ERROR_SUCCESS)
    return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  // Without a buffer the call only reports the type and the size that the second call needs.
  if (RegQueryValueExA(opened.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  // The extra byte keeps the buffer pointer non-null for an empty value; it is not counted in
  // size, so it never reaches the result.
  std::vector<BYTE> data(size + 1);
  if (RegQueryValueExA(opened.get(), name.c_str(), nullptr, &type, data.data(), &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return RegistryValue{type, std::string(reinterpret_cast<const char*>(data.data()), size)};
}

RegistryValue textValue(const std::string& text) {
  return RegistryValue{REG_SZ, text + '\0'};
}

void setRegistryText(HKEY root, const std::string& key, const std::string& name,
                     const std::string& text) {
  RegistryKey created;
  if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, created.out(),
                      nullptr) != ERROR_SUCCESS)
    return;
  // The size counts the NUL that c_str() supplies, so "abc" is stored as 4 bytes, the same data
  // that textValue builds.
  RegSetValueExA(created.get(), name.c_str(), 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
}

void deleteRegistryKey(HKEY root, const std::string& key) {
  // The subkeys go first, since RegDeleteKeyA does not delete a key that still has some.
  RegDeleteTreeA(root, key.c_str());
  RegDeleteKeyA(root, key.c_str());
}

void deleteRegistryValue(HKEY root, const std::string& key, const std::string& name) {
  RegistryKey opened;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, opened.out()) == ERROR_SUCCESS)
    RegDeleteValueA(opened.get(), name.c_str());
}

}  // namespace vlq::e2e
