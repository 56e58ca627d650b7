#include "Pack/bundle/SingleFile.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "Package/FileList.h"
#include "Package/SingleFileLayout.h"
#include "platform/Errors.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;
namespace layout = vlq::singlefile;

constexpr std::size_t kChunk = 1 << 16;

// SHA-256 of the bytes passed to add, streaming.
class Digest {
 public:
  Digest() : context_(EVP_MD_CTX_new(), EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
      throw Error("SHA-256 is not available");
  }
  void add(const void* bytes, std::size_t count) { EVP_DigestUpdate(context_.get(), bytes, count); }
  std::array<unsigned char, 32> finish() {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    EVP_DigestFinal_ex(context_.get(), digest.data(), &size);
    return digest;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

std::vector<unsigned char> readWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The files under package, by their names in the single file ('\' between folders), in order.
std::vector<std::pair<std::string, fs::path>> filesOf(const fs::path& package) {
  std::vector<std::pair<std::string, fs::path>> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(package)) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().lexically_relative(package).generic_string();
    std::replace(name.begin(), name.end(), '/', '\\');
    files.emplace_back(name, entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Windows' FILETIME counts 100-nanosecond steps from 1601-01-01 UTC, 11,644,473,600 seconds
// before the system clock's epoch.
using FileTimeSteps = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
constexpr std::chrono::seconds kFileTimeEpoch{11'644'473'600};

std::uint64_t fileTimeOf(const fs::path& path) {
  const auto since =
      fs::file_time_type::clock::to_sys(fs::last_write_time(path)).time_since_epoch();
  return static_cast<std::uint64_t>(
      (std::chrono::duration_cast<FileTimeSteps>(since) + kFileTimeEpoch).count());
}

fs::file_time_type fileTimeFrom(std::uint64_t steps) {
  const std::chrono::sys_time<FileTimeSteps> time{FileTimeSteps{static_cast<std::int64_t>(steps)} -
                                                  kFileTimeEpoch};
  return fs::file_time_type::clock::from_sys(time);
}

// A zlib stream written to out, its bytes counted and added to digest.
class Deflater {
 public:
  Deflater(std::ofstream& out, Digest& digest) : out_(out), digest_(digest) {
    if (deflateInit(&stream_, Z_BEST_COMPRESSION) != Z_OK) throw Error("zlib cannot start");
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  void add(const void* bytes, std::size_t count) { pump(bytes, count, Z_NO_FLUSH); }
  void finish() { pump(nullptr, 0, Z_FINISH); }
  std::uint64_t written() const { return written_; }

 private:
  void pump(const void* bytes, std::size_t count, int flush) {
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(bytes));
    stream_.avail_in = static_cast<uInt>(count);
    int status = Z_OK;
    do {
      stream_.next_out = buffer_.data();
      stream_.avail_out = static_cast<uInt>(buffer_.size());
      status = deflate(&stream_, flush);
      const std::size_t made = buffer_.size() - stream_.avail_out;
      out_.write(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::streamsize>(made));
      digest_.add(buffer_.data(), made);
      written_ += made;
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END));
  }

  std::ofstream& out_;
  Digest& digest_;
  z_stream stream_{};
  std::array<Bytef, kChunk> buffer_{};
  std::uint64_t written_ = 0;
};

// The trailer of the single file in bytes, checked as the unpacking program checks it.
struct Located {
  layout::Trailer trailer;
  std::uint64_t trailerAt = 0;
};

std::optional<Located> locate(const std::vector<unsigned char>& bytes) {
  const std::uint64_t end =
      layout::contentEnd(bytes.data(), std::min<std::size_t>(bytes.size(), 4096), bytes.size());
  std::uint64_t at = end;
  for (std::size_t i = 0; i + 1 < layout::kAlignment && at > 0 && bytes[at - 1] == 0; ++i) --at;
  if (at < layout::kTrailerSize) return std::nullopt;
  Located located;
  located.trailerAt = at - layout::kTrailerSize;
  if (!layout::decodeTrailer(bytes.data() + located.trailerAt, located.trailerAt, located.trailer))
    return std::nullopt;
  return located;
}

// The program's description made the package's: the place its version resource keeps (the generic
// description padded with blanks, in UTF-16) gets "Setup di NAME", padded alike. A program without
// that place is left as it is.
void describe(std::vector<unsigned char>& program, const std::string& programName) {
  const auto padded = [](std::u16string text) {
    text.resize(layout::kDescriptionUnits - 1, u' ');
    return sandbox::utf16ToLittleEndian(text);
  };
  const std::string place = padded(*sandbox::utf8ToUtf16(layout::kGenericDescription));
  const auto at = std::search(program.begin(), program.end(), place.begin(), place.end());
  if (at == program.end()) return;
  const std::optional<std::u16string> name = sandbox::utf8ToUtf16("Setup di " + programName);
  if (!name) throw Error("the program's name is no UTF-8 text");
  const std::string description = padded(*name);
  std::copy(description.begin(), description.end(), at);
}

}  // namespace

void writeSingleFile(const fs::path& stub, const fs::path& package, const std::string& programName,
                     const fs::path& file) {
  if (programName.size() > layout::kNameLimit)
    throw Error("the program's name is too long for a single file");
  std::vector<unsigned char> program = readWhole(stub);
  describe(program, programName);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw Error("cannot write " + file.string());
  out.write(reinterpret_cast<const char*>(program.data()),
            static_cast<std::streamsize>(program.size()));

  layout::Trailer trailer;
  trailer.payloadOffset = program.size();
  Digest digest;
  {
    Deflater deflater(out, digest);
    unsigned char header[layout::kEntryHeaderSize];
    std::vector<char> chunk(kChunk);
    for (const auto& [name, path] : filesOf(package)) {
      std::ifstream in(path, std::ios::binary);
      if (!in) throw Error("cannot read " + path.string());
      const std::uint64_t size = fs::file_size(path);
      layout::writeLittleEndian(header, name.size(), 2);
      layout::writeLittleEndian(header + 2, size, 8);
      // The data files' times, which the install compares with the files it would replace; the
      // other files' would only make the same package give other bytes.
      layout::writeLittleEndian(header + 10, isDataFileName(name) ? fileTimeOf(path) : 0, 8);
      deflater.add(header, sizeof header);
      deflater.add(name.data(), name.size());
      for (std::uint64_t left = size; left > 0;) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunk));
        if (!in.read(chunk.data(), static_cast<std::streamsize>(take)))
          throw Error("cannot read " + path.string());
        deflater.add(chunk.data(), take);
        left -= take;
      }
      trailer.unpackedSize += size;
      ++trailer.fileCount;
    }
    std::fill(std::begin(header), std::end(header), 0);
    deflater.add(header, sizeof header);
    deflater.finish();
    trailer.payloadSize = deflater.written();
  }
  out.write(programName.data(), static_cast<std::streamsize>(programName.size()));
  digest.add(programName.data(), programName.size());
  trailer.nameSize = static_cast<std::uint32_t>(programName.size());
  const std::array<unsigned char, 32> sum = digest.finish();
  std::copy(sum.begin(), sum.end(), trailer.digest);
  unsigned char bytes[layout::kTrailerSize];
  layout::encodeTrailer(trailer, bytes);
  out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
  const std::uint64_t length =
      trailer.payloadOffset + trailer.payloadSize + trailer.nameSize + layout::kTrailerSize;
  const std::string padding((layout::kAlignment - length % layout::kAlignment) % layout::kAlignment,
                            '\0');
  out.write(padding.data(), static_cast<std::streamsize>(padding.size()));
  if (!out.flush()) throw Error("cannot write " + file.string());
}

bool isSingleFile(const fs::path& file) {
  return fs::is_regular_file(file) && locate(readWhole(file)).has_value();
}

SingleFileContents unpackSingleFile(const fs::path& file, const fs::path& folder) {
  const std::vector<unsigned char> bytes = readWhole(file);
  const std::optional<Located> located = locate(bytes);
  if (!located) throw Error(file.string() + " is no single-file package, or it is cut short");
  const layout::Trailer& trailer = located->trailer;
  Digest digest;
  digest.add(bytes.data() + trailer.payloadOffset, trailer.payloadSize + trailer.nameSize);
  if (!std::equal(std::begin(trailer.digest), std::end(trailer.digest), digest.finish().begin()))
    throw Error(file.string() + " is damaged: its digest does not match");

  std::vector<unsigned char> inflated;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw Error("zlib cannot start");
  stream.next_in = const_cast<Bytef*>(bytes.data() + trailer.payloadOffset);
  stream.avail_in = static_cast<uInt>(trailer.payloadSize);
  std::array<Bytef, kChunk> buffer{};
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    inflated.insert(inflated.end(), buffer.data(),
                    buffer.data() + (buffer.size() - stream.avail_out));
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END)
    throw Error(file.string() + " is damaged: its payload does not inflate");

  SingleFileContents contents;
  contents.programName.assign(
      reinterpret_cast<const char*>(bytes.data() + trailer.payloadOffset + trailer.payloadSize),
      trailer.nameSize);
  for (std::size_t at = 0;;) {
    if (inflated.size() - at < layout::kEntryHeaderSize) throw Error(file.string() + " is damaged");
    const std::size_t nameSize =
        static_cast<std::size_t>(layout::readLittleEndian(&inflated[at], 2));
    const std::uint64_t size = layout::readLittleEndian(&inflated[at + 2], 8);
    const std::uint64_t time = layout::readLittleEndian(&inflated[at + 10], 8);
    at += layout::kEntryHeaderSize;
    if (nameSize == 0) break;
    if (inflated.size() - at < nameSize || inflated.size() - at - nameSize < size)
      throw Error(file.string() + " is damaged");
    std::string name(reinterpret_cast<const char*>(&inflated[at]), nameSize);
    std::replace(name.begin(), name.end(), '\\', '/');
    const fs::path target = (folder / name).lexically_normal();
    const fs::path inside = target.lexically_relative(folder.lexically_normal());
    if (fs::path(name).is_absolute() || inside.empty() || *inside.begin() == "..")
      throw Error(file.string() + " names a file outside its folder: " + name);
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&inflated[at + nameSize]),
              static_cast<std::streamsize>(size));
    if (!out.flush()) throw Error("cannot write " + target.string());
    out.close();
    if (time != 0) fs::last_write_time(target, fileTimeFrom(time));
    at += nameSize + size;
    ++contents.fileCount;
  }
  return contents;
}

}  // namespace vlq::pack
