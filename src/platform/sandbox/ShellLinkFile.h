#pragma once
// The Shell Link binary file format (.lnk) as the sandbox writes it: a ShellLinkHeader, a LinkInfo
// whose VolumeID and LocalBasePath name the target, and StringData in the code page (no IsUnicode
// flag) for the working folder, the arguments and the icon location, each left out with its flag
// when it is empty. No item ID list, no extra data blocks. The constants are those of the published
// format, for readers of these files too.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vlq::sandbox {

namespace shelllink {

constexpr uint32_t kHeaderSize = 0x4C;
// 00021401-0000-0000-C000-000000000046 as it is stored.
constexpr std::array<uint8_t, 16> kLinkClsid = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// LinkFlags.
constexpr uint32_t HasLinkTargetIdList = 0x01;
constexpr uint32_t HasLinkInfo = 0x02;
constexpr uint32_t HasName = 0x04;
constexpr uint32_t HasRelativePath = 0x08;
constexpr uint32_t HasWorkingDir = 0x10;
constexpr uint32_t HasArguments = 0x20;
constexpr uint32_t HasIconLocation = 0x40;
constexpr uint32_t IsUnicode = 0x80;

// LinkInfoFlags.
constexpr uint32_t VolumeIdAndLocalBasePath = 0x01;

constexpr uint32_t kDriveFixed = 3;  // VolumeID's DriveType
constexpr uint32_t kShowNormal = 1;  // ShowCommand: SW_SHOWNORMAL

// Offsets into the header.
constexpr std::size_t kLinkFlagsOffset = 0x14;

}  // namespace shelllink

// What a shortcut holds; code-page text.
struct ShellLinkContent {
  std::string target;  // the full path of the file that the link starts
  std::string arguments;
  std::string workingFolder;
  std::string iconLocation;  // empty: no icon of its own; otherwise the file of icon 0
};

// The bytes of the link file. Throws PlatformError (InvalidParameter) for a string too long for
// the format's 16-bit character counts.
std::string shellLinkBytes(const ShellLinkContent& link);

// Reads a link file back: the target from the LinkInfo's LocalBasePath, the working folder, the
// arguments and the icon location from its StringData, of code-page strings or, with IsUnicode
// (as Windows and Wine write them), of UTF-16 strings given in the code page; each string ends at
// a NUL it holds. Throws vlq::Error for bytes that are no such file.
ShellLinkContent readShellLink(std::string_view bytes);

}  // namespace vlq::sandbox
