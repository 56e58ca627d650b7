#include "apps/win32/single/OwnFile.h"

#include <bcrypt.h>

namespace vlq::single {

namespace {

namespace layout = vlq::singlefile;

constexpr DWORD kChunk = 1 << 20;

// SHA-256 through bcrypt.dll, loaded from the system folder only.
class Sha256 {
 public:
  Sha256() {
    library_ = LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library_) return;
    proc(open_, "BCryptOpenAlgorithmProvider");
    proc(property_, "BCryptGetProperty");
    proc(create_, "BCryptCreateHash");
    proc(data_, "BCryptHashData");
    proc(finish_, "BCryptFinishHash");
    proc(destroy_, "BCryptDestroyHash");
    proc(close_, "BCryptCloseAlgorithmProvider");
    if (!open_ || !property_ || !create_ || !data_ || !finish_ || !destroy_ || !close_) return;
    if (open_(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) return;
    DWORD objectSize = 0, got = 0;
    if (property_(algorithm_, BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectSize),
                  sizeof objectSize, &got, 0) != 0 ||
        objectSize > sizeof object_)
      return;
    ready_ = create_(algorithm_, &hash_, object_, objectSize, nullptr, 0, 0) == 0;
  }
  ~Sha256() {
    if (hash_) destroy_(hash_);
    if (algorithm_) close_(algorithm_, 0);
    if (library_) FreeLibrary(library_);
  }
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  bool ready() const { return ready_; }
  bool add(unsigned char* bytes, DWORD count) { return data_(hash_, bytes, count, 0) == 0; }
  bool finish(unsigned char digest[32]) { return finish_(hash_, digest, 32, 0) == 0; }

 private:
  // A function of the library, through void* as a function of another type.
  template <typename Function>
  void proc(Function& function, const char* name) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
  }

  HMODULE library_ = nullptr;
  NTSTATUS(WINAPI* open_)(BCRYPT_ALG_HANDLE*, LPCWSTR, LPCWSTR, ULONG) = nullptr;
  NTSTATUS(WINAPI* property_)(BCRYPT_HANDLE, LPCWSTR, PUCHAR, ULONG, ULONG*, ULONG) = nullptr;
  NTSTATUS(WINAPI* create_)
  (BCRYPT_ALG_HANDLE, BCRYPT_HASH_HANDLE*, PUCHAR, ULONG, PUCHAR, ULONG, ULONG) = nullptr;
  NTSTATUS(WINAPI* data_)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG) = nullptr;
  NTSTATUS(WINAPI* finish_)(BCRYPT_HASH_HANDLE, PUCHAR, ULONG, ULONG) = nullptr;
  NTSTATUS(WINAPI* destroy_)(BCRYPT_HASH_HANDLE) = nullptr;
  NTSTATUS(WINAPI* close_)(BCRYPT_ALG_HANDLE, ULONG) = nullptr;
  BCRYPT_ALG_HANDLE algorithm_ = nullptr;
  BCRYPT_HASH_HANDLE hash_ = nullptr;
  unsigned char object_[1024] = {};
  bool ready_ = false;
};

}  // namespace

bool readAt(HANDLE file, unsigned long long offset, void* bytes, DWORD count) {
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(offset);
  DWORD got = 0;
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
         ReadFile(file, bytes, count, &got, nullptr) && got == count;
}

OwnFileState openOwnFile(const wchar_t* path, OwnFile& own) {
  own.file.reset(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size;
  if (!own.file.valid() || !GetFileSizeEx(own.file.get(), &size)) return OwnFileState::Unreadable;
  const unsigned long long fileSize = static_cast<unsigned long long>(size.QuadPart);

  unsigned char headers[4096];
  const DWORD headerCount =
      fileSize < sizeof headers ? static_cast<DWORD>(fileSize) : sizeof headers;
  if (!readAt(own.file.get(), 0, headers, headerCount)) return OwnFileState::Damaged;
  unsigned long long end = layout::contentEnd(headers, headerCount, fileSize);
  // The writer's padding to the certificate table's alignment: zeros after the trailer's magic.
  unsigned char tail[layout::kAlignment + layout::kTrailerSize];
  if (end < sizeof tail || !readAt(own.file.get(), end - sizeof tail, tail, sizeof tail))
    return OwnFileState::Damaged;
  std::size_t last = sizeof tail;
  while (last > layout::kTrailerSize + 1 && tail[last - 1] == 0) --last;
  end -= sizeof tail - last;
  if (!layout::decodeTrailer(tail + last - layout::kTrailerSize, end - layout::kTrailerSize,
                             own.trailer))
    return OwnFileState::Damaged;

  // The name first, for the titles, though it is checked with the payload.
  char name[layout::kNameLimit + 1] = {};
  const unsigned long long nameAt = own.trailer.payloadOffset + own.trailer.payloadSize;
  if (readAt(own.file.get(), nameAt, name, own.trailer.nameSize)) {
    wchar_t wide[layout::kNameLimit + 1] = {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, name, static_cast<int>(own.trailer.nameSize),
                                          wide, layout::kNameLimit);
    own.programName.append(wide, static_cast<std::size_t>(count > 0 ? count : 0));
  }

  Sha256 sha;
  Buffer chunk(kChunk);
  unsigned char* buffer = chunk.get();
  if (!sha.ready() || !buffer) return OwnFileState::Unreadable;
  unsigned long long left = own.trailer.payloadSize + own.trailer.nameSize;
  for (unsigned long long at = own.trailer.payloadOffset; left > 0;) {
    const DWORD take = left < kChunk ? static_cast<DWORD>(left) : kChunk;
    if (!readAt(own.file.get(), at, buffer, take) || !sha.add(buffer, take))
      return OwnFileState::Damaged;
    at += take;
    left -= take;
  }
  unsigned char digest[32];
  if (!sha.finish(digest)) return OwnFileState::Unreadable;
  for (int i = 0; i < 32; ++i)
    if (digest[i] != own.trailer.digest[i]) return OwnFileState::Damaged;
  return OwnFileState::Sound;
}

}  // namespace vlq::single
