#include "apps/win32/single/Unpack.h"

#include <zlib.h>

#include "apps/win32/single/UnpackFolder.h"

namespace vlq::single {

namespace {

namespace layout = vlq::singlefile;

constexpr DWORD kChunk = 1 << 18;

// The inflated payload as a stream of bytes, read from the file a chunk at a time.
class Inflated {
 public:
  Inflated(HANDLE file, const layout::Trailer& trailer)
      : file_(file), at_(trailer.payloadOffset), left_(trailer.payloadSize) {
    input_ = static_cast<Bytef*>(VirtualAlloc(nullptr, 2 * kChunk, MEM_COMMIT, PAGE_READWRITE));
    ready_ = input_ && inflateInit(&stream_) == Z_OK;
  }
  ~Inflated() {
    if (ready_) inflateEnd(&stream_);
    if (input_) VirtualFree(input_, 0, MEM_RELEASE);
  }
  Inflated(const Inflated&) = delete;
  Inflated& operator=(const Inflated&) = delete;

  // Reads up to count bytes into bytes; returns how many (0 at the stream's end or a fault).
  DWORD read(void* bytes, DWORD count) {
    if (!ready_ || ended_) return 0;
    stream_.next_out = static_cast<Bytef*>(bytes);
    stream_.avail_out = count;
    while (stream_.avail_out > 0 && !ended_) {
      if (stream_.avail_in == 0) {
        if (left_ == 0) break;
        const DWORD take = left_ < kChunk ? static_cast<DWORD>(left_) : kChunk;
        if (!readAt(file_, at_, input_, take)) break;
        at_ += take;
        left_ -= take;
        stream_.next_in = input_;
        stream_.avail_in = take;
      }
      const int status = inflate(&stream_, Z_NO_FLUSH);
      if (status == Z_STREAM_END)
        ended_ = true;
      else if (status != Z_OK)
        break;
    }
    return count - stream_.avail_out;
  }
  // Reads exactly count bytes.
  bool readAll(void* bytes, DWORD count) { return read(bytes, count) == count; }
  Bytef* buffer() { return input_ + kChunk; }

 private:
  HANDLE file_;
  unsigned long long at_, left_;
  z_stream stream_{};
  Bytef* input_ = nullptr;
  bool ready_ = false, ended_ = false;
};

// A name the folder can hold: relative, no part "." or "..", no drive or stream.
bool safeName(const wchar_t* name) {
  if (!name[0] || name[0] == L'\\') return false;
  for (const wchar_t* part = name; *part;) {
    const wchar_t* end = part;
    while (*end && *end != L'\\') {
      if (*end == L':' || *end == L'/') return false;
      ++end;
    }
    if (end == part || (end - part <= 2 && part[0] == L'.' && (end - part == 1 || part[1] == L'.')))
      return false;
    part = *end ? end + 1 : end;
  }
  return true;
}

}  // namespace

bool unpack(OwnFile& own, const Text& folder, ProgressWindow& progress) {
  Inflated inflated(own.file.get(), own.trailer);
  unsigned long long done = 0;
  // The folders of the file before: the files come in path order, so most share them.
  wchar_t made[layout::kNameLimit + 1] = {};
  std::size_t madeLength = 0;
  for (;;) {
    unsigned char header[layout::kEntryHeaderSize];
    if (!inflated.readAll(header, sizeof header)) return false;
    const DWORD nameSize = static_cast<DWORD>(layout::readLittleEndian(header, 2));
    unsigned long long size = layout::readLittleEndian(header + 2, 8);
    const unsigned long long time = layout::readLittleEndian(header + 10, 8);
    if (nameSize == 0) return true;
    char name[layout::kNameLimit];
    wchar_t wide[layout::kNameLimit + 1] = {};
    if (nameSize >= layout::kNameLimit || !inflated.readAll(name, nameSize)) return false;
    const int count = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name,
                                          static_cast<int>(nameSize), wide, layout::kNameLimit);
    if (count <= 0 || !safeName(wide)) return false;
    const wchar_t* slash = wcsrchr(wide, L'\\');
    const std::size_t parentLength = slash ? static_cast<std::size_t>(slash - wide) + 1 : 0;
    if (parentLength != madeLength || wcsncmp(wide, made, parentLength) != 0) {
      if (!makeParents(folder, wide)) return false;
      wcsncpy(made, wide, parentLength);
      madeLength = parentLength;
    }
    Text path(folder.get());
    path.append(wide);
    if (path.overflowed()) return false;
    Handle out(CreateFileW(path.get(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr));
    if (!out.valid()) return false;
    while (size > 0) {
      const DWORD take = size < kChunk ? static_cast<DWORD>(size) : kChunk;
      DWORD written = 0;
      if (!inflated.readAll(inflated.buffer(), take) ||
          !WriteFile(out.get(), inflated.buffer(), take, &written, nullptr) || written != take)
        return false;
      size -= take;
      done += take;
      progress.show(done, own.trailer.unpackedSize);
    }
    if (time != 0) {
      FILETIME changed{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
      if (!SetFileTime(out.get(), nullptr, nullptr, &changed)) return false;
    }
  }
}

}  // namespace vlq::single
