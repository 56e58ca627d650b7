#include "apps/win32/single/UnpackFolder.h"

#include <sddl.h>

namespace vlq::single {

namespace {

constexpr wchar_t kPrefix[] = L"vlq-setup-";
constexpr wchar_t kLockSuffix[] = L".lock";
constexpr std::size_t kPrefixSize = sizeof kPrefix / sizeof kPrefix[0] - 1;
constexpr std::size_t kDigits = 8;

bool elevated() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  Handle token(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated;
}

// Full control for Administrators and SYSTEM only, inherited by what the folder holds and not
// taken from the temporary folder.
class AdministratorsOnly {
 public:
  AdministratorsOnly() {
    attributes_.nLength = sizeof attributes_;
    attributes_.bInheritHandle = FALSE;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(
        L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &attributes_.lpSecurityDescriptor,
        nullptr);
  }
  ~AdministratorsOnly() { LocalFree(attributes_.lpSecurityDescriptor); }
  AdministratorsOnly(const AdministratorsOnly&) = delete;
  AdministratorsOnly& operator=(const AdministratorsOnly&) = delete;
  SECURITY_ATTRIBUTES* get() { return attributes_.lpSecurityDescriptor ? &attributes_ : nullptr; }

 private:
  SECURITY_ATTRIBUTES attributes_{};
};

void appendHex(Text& text, unsigned long value) {
  wchar_t digits[kDigits + 1] = {};
  for (std::size_t i = 0; i < kDigits; ++i, value >>= 4)
    digits[kDigits - 1 - i] = L"0123456789abcdef"[value & 15];
  text.append(digits);
}

// Whether name is one of the folders' (vlq-setup- and 8 hex digits).
bool isFolderName(const wchar_t* name) {
  for (std::size_t i = 0; i < kPrefixSize; ++i)
    if (name[i] != kPrefix[i]) return false;
  for (std::size_t i = 0; i < kDigits; ++i) {
    const wchar_t c = name[kPrefixSize + i];
    if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return false;
  }
  return name[kPrefixSize + kDigits] == 0;
}

// A search handle closed at the end of its scope.
class Search {
 public:
  Search(const Text& pattern, WIN32_FIND_DATAW& found)
      : handle_(FindFirstFileW(pattern.get(), &found)) {}
  ~Search() {
    if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  bool found() const { return handle_ != INVALID_HANDLE_VALUE; }
  bool next(WIN32_FIND_DATAW& found) { return FindNextFileW(handle_, &found); }

 private:
  HANDLE handle_;
};

}  // namespace

bool removeTree(const Text& folder) {
  Text base(folder.get());
  if (base.size() == 0) return false;
  if (base.get()[base.size() - 1] != L'\\') base.append(L"\\");
  WIN32_FIND_DATAW found;
  Search search(Text(base.get()).append(L"*"), found);
  bool removed = true;
  for (bool more = search.found(); more; more = search.next(found)) {
    const wchar_t* name = found.cFileName;
    if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
    Text path(base.get());
    path.append(name);
    if (path.overflowed()) return false;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(path.get(), found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      removed = DeleteFileW(path.get()) && removed;
    else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
      removed = RemoveDirectoryW(path.get()) && removed;
    else
      removed = removeTree(path) && removed;
  }
  return RemoveDirectoryW(base.get()) && removed;
}

bool makeParents(const Text& root, const wchar_t* relative) {
  Text path(root.get());
  for (const wchar_t* c = relative; *c; ++c) {
    if (*c == L'\\' && !CreateDirectoryW(path.get(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
    path.append(c, 1);
  }
  return !path.overflowed();
}

void removeLeftFolders(const Text& temporary) {
  WIN32_FIND_DATAW found;
  Search search(Text(temporary.get()).append(kPrefix).append(L"*"), found);
  for (bool more = search.found(); more; more = search.next(found)) {
    if (!isFolderName(found.cFileName)) continue;
    Text folder(temporary.get());
    folder.append(found.cFileName);
    Text lock(folder.get());
    lock.append(kLockSuffix);
    if (folder.overflowed() || lock.overflowed()) continue;
    // A running program holds its lock open without sharing its deletion.
    if (DeleteFileW(lock.get()) || GetLastError() == ERROR_FILE_NOT_FOUND) removeTree(folder);
  }
}

UnpackFolder::UnpackFolder() {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD size = GetTempPathW(MAX_PATH + 1, temporary);
  if (size == 0 || size > MAX_PATH) return;
  temporary_.append(temporary);
  removeLeftFolders(temporary_);

  AdministratorsOnly administrators;
  SECURITY_ATTRIBUTES* security = nullptr;
  if (elevated()) {
    security = administrators.get();
    if (!security) return;
  }
  unsigned long seed = GetTickCount() ^ (GetCurrentProcessId() << 16);
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A new name each time: a linear congruential step from the time and the process.
    seed = seed * 1664525UL + 1013904223UL;
    Text folder(temporary_.get());
    folder.append(kPrefix);
    appendHex(folder, seed);
    Text lock(folder.get());
    lock.append(kLockSuffix);
    if (lock.overflowed()) return;
    lock_.reset(CreateFileW(lock.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!lock_.valid()) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return;
    }
    if (CreateDirectoryW(folder.get(), security)) {
      path_.append(folder).append(L"\\");
      lockPath_.append(lock);
      made_ = true;
      return;
    }
    const DWORD error = GetLastError();
    lock_.reset();
    DeleteFileW(lock.get());
    if (error != ERROR_ALREADY_EXISTS) return;
  }
}

UnpackFolder::~UnpackFolder() {
  if (!made_) return;
  // What setup.exe started may hold a file for a moment after setup.exe itself has ended.
  for (int attempt = 0; attempt < 20 && !removeTree(path_); ++attempt) Sleep(100);
  lock_.reset();
  DeleteFileW(lockPath_.get());
}

}  // namespace vlq::single
