#include "platform/sandbox/ShellLinkFile.h"

#include <algorithm>
#include <utility>

#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

using namespace shelllink;

// Little-endian integers appended to a byte string.
void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putZeros(std::string& out, std::size_t count) {
  out.append(count, '\0');
}

// A StringData entry: its character count, then its characters, no terminating NUL.
void putCountedString(std::string& out, const std::string& text) {
  if (text.size() > 0xFFFF)
    throw PlatformError(winerr::InvalidParameter, "a string too long for a shortcut: " + text);
  put16(out, static_cast<uint32_t>(text.size()));
  out += text;
}

std::string header(uint32_t linkFlags) {
  std::string out;
  put32(out, kHeaderSize);
  out.append(kLinkClsid.begin(), kLinkClsid.end());
  put32(out, linkFlags);
  put32(out, 0);      // FileAttributes of the target
  putZeros(out, 24);  // CreationTime, AccessTime, WriteTime: not recorded
  put32(out, 0);      // FileSize
  put32(out, 0);      // IconIndex
  put32(out, kShowNormal);
  put16(out, 0);      // HotKey
  putZeros(out, 10);  // Reserved1, Reserved2, Reserved3
  return out;
}

// A LinkInfo of a local target: the VolumeID of a fixed drive without label or serial number,
// the target's full path as LocalBasePath and an empty CommonPathSuffix.
std::string linkInfo(const std::string& target) {
  constexpr uint32_t kLinkInfoHeaderSize = 0x1C;
  constexpr uint32_t kVolumeIdHeaderSize = 0x10;
  std::string volumeId;
  put32(volumeId, kVolumeIdHeaderSize + 1);
  put32(volumeId, kDriveFixed);
  put32(volumeId, 0);  // DriveSerialNumber
  put32(volumeId, kVolumeIdHeaderSize);
  volumeId += '\0';  // the empty volume label

  const uint32_t volumeIdOffset = kLinkInfoHeaderSize;
  const uint32_t localBasePathOffset = volumeIdOffset + static_cast<uint32_t>(volumeId.size());
  const uint32_t commonPathSuffixOffset =
      localBasePathOffset + static_cast<uint32_t>(target.size()) + 1;
  const uint32_t size = commonPathSuffixOffset + 1;

  std::string out;
  put32(out, size);
  put32(out, kLinkInfoHeaderSize);
  put32(out, VolumeIdAndLocalBasePath);
  put32(out, volumeIdOffset);
  put32(out, localBasePathOffset);
  put32(out, 0);  // CommonNetworkRelativeLinkOffset: none
  put32(out, commonPathSuffixOffset);
  out += volumeId;
  out += target;
  out += '\0';
  out += '\0';  // the empty CommonPathSuffix
  return out;
}

// Little-endian numbers and strings of a link file, each checked against the file's end.
class Bytes {
 public:
  explicit Bytes(std::string_view bytes) : bytes_(bytes) {}

  uint32_t u16(std::size_t at) const { return byte(at) | byte(at + 1) << 8; }
  uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
  std::string_view span(std::size_t at, std::size_t size) const {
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

std::string shellLinkBytes(const ShellLinkContent& link) {
  // As the shell saves links, an empty string is left out with its flag.
  const std::pair<uint32_t, const std::string*> strings[] = {
      {HasWorkingDir, &link.workingFolder},
      {HasArguments, &link.arguments},
      {HasIconLocation, &link.iconLocation},
  };
  uint32_t flags = HasLinkInfo;
  for (const auto& [flag, text] : strings)
    if (!text->empty()) flags |= flag;

  std::string out = header(flags);
  out += linkInfo(link.target);
  for (const auto& [flag, text] : strings)
    if (!text->empty()) putCountedString(out, *text);
  put32(out, 0);  // the TerminalBlock that ends the (empty) ExtraData
  return out;
}

ShellLinkContent readShellLink(std::string_view data) {
  const Bytes bytes(data);
  const std::string_view clsid(reinterpret_cast<const char*>(kLinkClsid.data()), kLinkClsid.size());
  if (bytes.u32(0) != kHeaderSize || bytes.span(4, clsid.size()) != clsid)
    throw Error("not a shell link file");
  const uint32_t flags = bytes.u32(kLinkFlagsOffset);
  const bool unicode = flags & IsUnicode;

  ShellLinkContent link;
  std::size_t at = kHeaderSize;
  if (flags & HasLinkTargetIdList) at += 2 + bytes.u16(at);
  if (flags & HasLinkInfo) {
    constexpr std::size_t kLocalBasePathOffset = 16;
    if (bytes.u32(at + 8) & VolumeIdAndLocalBasePath)
      link.target = bytes.cString(at + bytes.u32(at + kLocalBasePathOffset));
    at += bytes.u32(at);
  }
  std::string ignored;
  for (const auto& [flag, text] :
       {std::pair{HasName, &ignored}, std::pair{HasRelativePath, &ignored},
        std::pair{HasWorkingDir, &link.workingFolder}, std::pair{HasArguments, &link.arguments},
        std::pair{HasIconLocation, &link.iconLocation}}) {
    if (!(flags & flag)) continue;
    const std::size_t size = bytes.u16(at) * (unicode ? 2u : 1u);
    const std::string_view chars = bytes.span(at + 2, size);
    *text = unicode ? utf16ToAnsi(littleEndianToUtf16(chars)) : std::string(chars);
    // A string ends at a NUL, as the shell reads it (Wine counts the one that ends its strings).
    text->resize(std::min(text->find('\0'), text->size()));
    at += 2 + size;
  }
  return link;
}

}  // namespace vlq::sandbox
