#include "Pack/check/PeSignature.h"

#include <cstdint>

namespace vlq::pack {

namespace {

constexpr std::size_t kNewHeaderOffset = 0x3C;  // the DOS header's offset of the PE header
constexpr std::size_t kFileHeaderSize = 20;     // the COFF header after "PE\0\0"
constexpr std::size_t kOptionalHeaderSizeAt = 16;
constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;
constexpr std::uint32_t kSecurityDirectory = 4;
constexpr std::size_t kDirectorySize = 8;  // an address and a size

std::uint32_t little(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = count; i-- > 0;)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<bool> peSigned(std::string_view start) {
  if (start.size() < kNewHeaderOffset + 4 || !start.starts_with("MZ")) return std::nullopt;
  const std::size_t pe = little(start, kNewHeaderOffset, 4);
  const std::size_t optional = pe + 4 + kFileHeaderSize;
  if (pe > start.size() || start.size() - pe < 4 + kFileHeaderSize + 2 ||
      start.substr(pe, 4) != std::string_view("PE\0\0", 4))
    return std::nullopt;
  const std::size_t optionalSize = little(start, pe + 4 + kOptionalHeaderSizeAt, 2);
  const std::uint32_t magic = little(start, optional, 2);
  // The count of directories and the directories after it, where the two kinds put them.
  std::size_t countAt = 0;
  if (magic == kPe32)
    countAt = 92;
  else if (magic == kPe32Plus)
    countAt = 108;
  else
    return std::nullopt;
  const std::size_t security = countAt + 4 + kSecurityDirectory * kDirectorySize;
  if (optionalSize < countAt + 4 || start.size() < optional + countAt + 4) return std::nullopt;
  if (little(start, optional + countAt, 4) <= kSecurityDirectory || optionalSize < security + 8)
    return false;  // no security directory: not signed
  if (start.size() < optional + security + kDirectorySize) return std::nullopt;
  return little(start, optional + security + 4, 4) != 0;
}

}  // namespace vlq::pack
