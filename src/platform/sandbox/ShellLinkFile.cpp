#include "platform/sandbox/ShellLinkFile.h"

#include <utility>

#include "platform/Errors.h"
#include "platform/WinError.h"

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

}  // namespace vlq::sandbox
