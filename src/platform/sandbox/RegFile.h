#pragma once
// The registry file: the format that regedit exports and imports.
//
// Written as regedit 5.00 writes it: UTF-16LE with a byte-order mark and CR LF line ends, the
// header "Windows Registry Editor Version 5.00", one [full key path] section per key that has
// values or a section of its own (RegistryKey::listed), in the order Wine lists the keys, @ for
// the default value, "text" with \\, \", \r and \n escaped, dword:0000000a, hex: for REG_BINARY
// and hex(N): for every other type, long hex data broken after the byte that reaches column 77 and
// continued on an indented line after a backslash. A REG_SZ that is not one text ended by one NUL
// is written as hex(1), so that its bytes come back exactly. A file that this writer or regedit
// wrote is thus read and written again byte for byte.
//
// Read: UTF-16LE files (with the mark) and 8-bit files (REGEDIT4 or the 5.00 header, code page
// 1252, whose hex data of the string types is code-page bytes), ; and # comments, [-key] and
// "name"=- deletions, the full root names and their abbreviations (HKLM, HKCU, HKCR, HKU, HKCC).
// A line that is none of these, or that cannot be read whole, is an error naming its number; so is
// a key more than RegistryKey::kMaxDepth levels deep.
//
// Changes are appended to the file as regedit applies them, after the file's own sections: each
// one framed by the comment lines "; >>> change" and "; <<< change", so that a change that was not
// written whole (its writer stopped, the disk full) is told from one that was: the part of a file
// from its last opening line that no closing line follows is not read.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sandbox/RegistryTree.h"

namespace vlq::sandbox {

class RegFile {
 public:
  // The bytes of the whole registry as a file.
  static std::string write(const RegistryTree& tree);
  // The same of one key and the keys below it.
  static std::string write(const RegistryKey& key);

  // The file's parts one at a time, for a listing of what a registry holds: each key that the
  // file gives a section, with its full path, in the file's order; a value's name as its line
  // writes it ("name" escaped, @ for the default value) and its data as written after the = (hex
  // data on one line).
  using SectionVisitor = std::function<void(std::u16string_view path, const RegistryKey& key)>;
  static void forEachSection(const RegistryTree& tree, const SectionVisitor& visit);
  static std::u16string nameText(const RegistryValue& value);
  static std::u16string dataText(const RegistryValue& value);

  // The bytes that append one change to a UTF-16 registry file: for each key given, its section
  // (with the value written in it, if any) or its deletion, in order.
  struct ChangedKey {
    std::u16string path;  // the full path
    const RegistryValue* value = nullptr;
    bool deleted = false;
    std::optional<std::u16string> deletedValue;  // a value of the key that is gone
  };
  static std::string change(const std::vector<ChangedKey>& keys);

  // Applies a file's sections to the tree. Throws vlq::Error "source:line: what" at the first line
  // that cannot be read, having applied the lines before it. Returns the number of bytes read: all
  // but an unfinished change at the end.
  static std::size_t read(std::string_view bytes, RegistryTree& tree, const std::string& source);
  // The same of changes appended to a UTF-16 file, the bytes that follow the part already read.
  static std::size_t readAppended(std::string_view bytes, RegistryTree& tree,
                                  const std::string& source);
};

}  // namespace vlq::sandbox
