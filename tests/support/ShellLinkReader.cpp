/*
 * Parses a link file held in memory from front to back: header, target id list, LinkInfo, then the
 * strings. The header's flags tell which sections are present, and one offset steps over each by
 * its stored size, so a wrong step misplaces everything after it. Reads are bounds-checked and
 * throw Error when the data ends early.
 */
#include "support/ShellLinkReader.h"

#include <cstdint>

#include "platform/Errors.h"
#include "platform/sandbox/ShellLinkFile.h"

namespace vlq::test {

namespace {

using namespace sandbox::shelllink;

class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  // Little-endian: the bytes 34 12 (hex) give 0x1234.
  uint32_t u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
  uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
  std::string_view span(std::size_t at, std::size_t size) const {
    // Checking at first keeps the subtraction from wrapping around.
    if (at > bytes_.size() || size > bytes_.size() - at) throw Error("a link file cut short");
    return bytes_.substr(at, size);
  }
  std::string cString(std::size_t at) const {
    const std::size_t end = bytes_.find('\0', at);
    if (at >= bytes_.size() || end == std::string_view::npos) throw Error("a link file cut short");
    return std::string(bytes_.substr(at, end - at));
  }

 private:
  uint32_t byte(std::size_t at) const { return static_cast<unsigned char>(span(at, 1)[0]); }

  std::string_view bytes_;
};

}  // namespace

ShortcutContent readShellLink(std::string_view data) {
  const Bytes bytes(data);
  const std::string_view clsid(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
  if (bytes.u32(0) != kHeaderSize || bytes.span(4, clsid.size()) != clsid)
    throw Error("not a shell link file");
  const uint32_t flags = bytes.u32(kLinkFlagsOffset);
  if (flags & IsUnicode) throw Error("a shell link of UTF-16 strings");

  ShortcutContent link;
  std::size_t at = kHeaderSize;
  // This size leaves out its own two bytes; LinkInfo's size below includes its own field.
  if (flags & HasLinkTargetIdList) at += 2 + bytes.u16(at);
  if (flags & HasLinkInfo) {
    constexpr std::size_t kLocalBasePathOffset = 16;
    // The path's offset counts from the start of LinkInfo, not of the file. Without this flag the
    // target stays empty.
    if (bytes.u32(at + 8) & VolumeIdAndLocalBasePath)
      link.target = bytes.cString(at + bytes.u32(at + kLocalBasePathOffset));
    at += bytes.u32(at);
  }
  std::string ignored;
  // Listed in file order; unwanted strings are still read so that the offset passes them.
  for (const auto& [flag, text] :
       {std::pair{HasName, &ignored}, std::pair{HasRelativePath, &ignored},
        std::pair{HasWorkingDir, &link.workingFolder}, std::pair{HasArguments, &link.arguments},
        std::pair{HasIconLocation, &link.iconLocation}}) {
    if (!(flags & flag)) continue;
    // Counts characters, which are bytes here since UTF-16 was refused above: a count of 5
    // advances the offset by 7.
    const uint32_t count = bytes.u16(at);
    *text = std::string(bytes.span(at + 2, count));
    at += 2 + count;
  }
  return link;
}

}  // namespace vlq::test
