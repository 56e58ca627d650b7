#pragma once
// The layout of a single-file package, shared by the program that unpacks it (the Windows API
// only) and the tool that writes it. The file is
//
//   [the unpacking program's image][payload][program name, UTF-8][trailer][zero padding]
//   [certificate table, where the file is signed]
//
// The payload is a zlib stream; inflated, it is a run of entries, each a 2-byte name length, an
// 8-byte size, an 8-byte time of last change (a Windows FILETIME, 100-nanosecond steps since
// 1601-01-01 UTC; 0 where the file keeps the time it is unpacked at), the name (UTF-8, '\'
// between folders) and the file's bytes, ended by an entry with an empty name. The trailer's SHA-256 digest covers the payload and the name. The writer
// pads the file to a multiple of 8 bytes, where a certificate table must start, so that signing
// adds no padding of its own; the PE header's security directory tells where the table starts,
// and so where the trailer ends. Numbers are little-endian.

#include <cstddef>
#include <cstdint>

namespace vlq::singlefile {

inline constexpr unsigned char kMagic[8] = {'V', 'L', 'Q', '-', 'S', 'F', 'X', '1'};
inline constexpr std::uint32_t kVersion = 2;
inline constexpr std::size_t kTrailerSize = 80;
inline constexpr std::size_t kEntryHeaderSize = 18;
inline constexpr std::size_t kAlignment = 8;
inline constexpr std::size_t kNameLimit = 1024;

// The place the program's version resource keeps for the package's name: its FileDescription is
// kGenericDescription padded with blanks to kDescriptionUnits UTF-16 units, which the writer of a
// single file overwrites with "Setup di NAME", padded alike.
inline constexpr char kGenericDescription[] =
    "VLQ-Setup, programma di installazione in un solo file";
inline constexpr std::size_t kDescriptionUnits = 128;

struct Trailer {
  std::uint64_t payloadOffset = 0;
  std::uint64_t payloadSize = 0;
  std::uint64_t unpackedSize = 0;  // the entries' bytes, for the share done while unpacking
  std::uint32_t nameSize = 0;
  std::uint32_t fileCount = 0;
  unsigned char digest[32] = {};
};

inline std::uint64_t readLittleEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

inline void writeLittleEndian(unsigned char* bytes, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i, value >>= 8) bytes[i] = static_cast<unsigned char>(value);
}

// Trailer: payload offset, payload size, unpacked size (8 bytes each), name size, file count,
// digest, trailer size, version, magic.
inline void encodeTrailer(const Trailer& trailer, unsigned char out[kTrailerSize]) {
  writeLittleEndian(out, trailer.payloadOffset, 8);
  writeLittleEndian(out + 8, trailer.payloadSize, 8);
  writeLittleEndian(out + 16, trailer.unpackedSize, 8);
  writeLittleEndian(out + 24, trailer.nameSize, 4);
  writeLittleEndian(out + 28, trailer.fileCount, 4);
  for (int i = 0; i < 32; ++i) out[32 + i] = trailer.digest[i];
  writeLittleEndian(out + 64, kTrailerSize, 4);
  writeLittleEndian(out + 68, kVersion, 4);
  for (int i = 0; i < 8; ++i) out[72 + i] = kMagic[i];
}

// False for bytes that are no trailer of this version, or whose parts do not fit before end
// (the trailer's offset in the file).
inline bool decodeTrailer(const unsigned char in[kTrailerSize], std::uint64_t end,
                          Trailer& trailer) {
  for (int i = 0; i < 8; ++i)
    if (in[72 + i] != kMagic[i]) return false;
  if (readLittleEndian(in + 64, 4) != kTrailerSize || readLittleEndian(in + 68, 4) != kVersion)
    return false;
  trailer.payloadOffset = readLittleEndian(in, 8);
  trailer.payloadSize = readLittleEndian(in + 8, 8);
  trailer.unpackedSize = readLittleEndian(in + 16, 8);
  trailer.nameSize = static_cast<std::uint32_t>(readLittleEndian(in + 24, 4));
  trailer.fileCount = static_cast<std::uint32_t>(readLittleEndian(in + 28, 4));
  for (int i = 0; i < 32; ++i) trailer.digest[i] = in[32 + i];
  return trailer.nameSize <= kNameLimit && trailer.payloadOffset <= end &&
         trailer.payloadSize <= end - trailer.payloadOffset &&
         trailer.payloadOffset + trailer.payloadSize + trailer.nameSize == end;
}

// Where the file's own bytes end: at the certificate table that the PE headers' security
// directory names, or at the file's end (fileSize) when it names none. headers: the file's first
// bytes (count of them); 0 when they are no PE headers or name a table past the file's end.
inline std::uint64_t contentEnd(const unsigned char* headers, std::size_t count,
                                std::uint64_t fileSize) {
  if (count < 0x40 || headers[0] != 'M' || headers[1] != 'Z') return 0;
  const std::size_t pe = static_cast<std::size_t>(readLittleEndian(headers + 0x3c, 4));
  const std::size_t optional = pe + 24;
  if (pe > count || count - pe < 26 || headers[pe] != 'P' || headers[pe + 1] != 'E' ||
      headers[pe + 2] != 0 || headers[pe + 3] != 0)
    return 0;
  const std::uint64_t magic = readLittleEndian(headers + optional, 2);
  // The data directories follow 96 bytes of a PE32 optional header, 112 of a PE32+ one; the
  // security directory is the fifth, 8 bytes each.
  const std::size_t directories = optional + (magic == 0x20b ? 112 : 96);
  const std::size_t security = directories + 4 * 8;
  if ((magic != 0x10b && magic != 0x20b) || security + 8 > count) return 0;
  const std::uint64_t count32 = readLittleEndian(headers + directories - 4, 4);
  if (count32 <= 4) return fileSize;
  const std::uint64_t start = readLittleEndian(headers + security, 4);
  const std::uint64_t size = readLittleEndian(headers + security + 4, 4);
  if (size == 0) return fileSize;
  return start <= fileSize ? start : 0;
}

}  // namespace vlq::singlefile
