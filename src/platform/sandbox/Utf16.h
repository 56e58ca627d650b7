#pragma once
// UTF-16, the form in which the registry keeps its names and texts, and its meeting points with
// code page 1252 and the registry file's bytes.

#include <optional>
#include <string>
#include <string_view>

namespace vlq::sandbox {

// Code-page text to UTF-16: every byte has a unit.
std::u16string ansiToUtf16(std::string_view ansi);
// UTF-16 to code-page text, one byte per unit, as the ANSI functions convert: a unit that the code
// page lacks (each half of a surrogate pair too) becomes '?', Windows' default character.
std::string utf16ToAnsi(std::u16string_view text);
// Whether every unit has a code-page byte.
bool hasAnsiForm(std::u16string_view text);

// UTF-16 to UTF-8 and back, for messages and the host's arguments; a lone surrogate becomes
// U+FFFD, and UTF-8 that is not well formed gives nullopt.
std::string utf16ToUtf8(std::u16string_view text);
std::optional<std::u16string> utf8ToUtf16(std::string_view utf8);

// UTF-16 units as little-endian bytes and back; an odd last byte is dropped.
std::string utf16ToLittleEndian(std::u16string_view text);
std::u16string littleEndianToUtf16(std::string_view bytes);

// The lower case of a unit, by which names are compared without regard to case and ordered (as
// Wine orders keys): the letters of the Latin (code page 1252's and Latin Extended-A), Greek and
// Cyrillic alphabets and the full-width Latin letters; every other unit is its own lower case.
char16_t lowerUtf16(char16_t unit);
std::u16string lowerUtf16(std::u16string_view text);

}  // namespace vlq::sandbox
