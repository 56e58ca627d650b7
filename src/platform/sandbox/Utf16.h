#pragma once
// Code page 1252 text to UTF-16 and back, as the registry file keeps its text. Every code-page byte
// has a UTF-16 unit; a character that the code page lacks becomes '?', Windows' default character.

#include <string>
#include <string_view>

namespace vlq::sandbox {

std::u16string ansiToUtf16(std::string_view ansi);
std::string utf16ToAnsi(std::u16string_view text);

// UTF-16 units as little-endian bytes and back; an odd last byte is dropped.
std::string utf16ToLittleEndian(std::u16string_view text);
std::u16string littleEndianToUtf16(std::string_view bytes);

}  // namespace vlq::sandbox
