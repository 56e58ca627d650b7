#pragma once
// The registry file: the format that regedit exports and imports.
//
// Written as regedit 5.00 writes it: UTF-16LE with a byte-order mark and CR LF line ends, the
// header "Windows Registry Editor Version 5.00", one [full key path] section per key, @ for the
// default value, "text" with \\ and \" escaped, dword:0000000a, hex: for REG_BINARY and hex(N):
// for every other type, long hex data broken after the byte that reaches column 77 and continued
// on an indented line after a backslash. In a UTF-16 file the hex data of the string types (1, 2,
// 7) is UTF-16LE; it is converted from and to the code-page bytes that the registry keeps. A REG_SZ
// that is not one text ended by one NUL, or that holds control characters, is written as hex(1), so
// that its bytes come back exactly.
//
// Read: UTF-16LE files (with the mark) and 8-bit files (REGEDIT4 or the 5.00 header, code page
// 1252, whose hex data is code-page bytes), ; comments, [-key] and "name"=- deletions, the full
// root names and their abbreviations (HKLM, HKCU, HKCR, HKU, HKCC). A line regedit would refuse is
// skipped, as regedit skips it.

#include <string>
#include <string_view>

#include "platform/sandbox/RegistryTree.h"

namespace vlq::sandbox {

class RegFile {
 public:
  // The bytes of the whole registry as a file.
  static std::string write(const RegistryTree& tree);

  // Applies a file's sections to the tree. Throws vlq::Error when the header is not regedit's.
  static void read(std::string_view bytes, RegistryTree& tree);
};

}  // namespace vlq::sandbox
