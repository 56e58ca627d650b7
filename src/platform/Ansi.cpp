/*
 * Converts text between code page 1252 and UTF-8 at run time and folds the case of code-page
 * bytes. Both conversions hand back pure ASCII as it came and otherwise go character by character
 * through the ansi_detail mapping. Lower case comes from one table built at compile time, which
 * whole-text folding and comparison reach through the single-byte lowerAnsi; upper case is worked
 * out on each call.
 */
#include "platform/Ansi.h"

#include <array>

namespace vlq {

namespace {

// Text of ASCII characters alone is the same in both encodings.
bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The lower case of a byte by the rules of code page 1252.
constexpr char lowerRule(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  // Capitals lie 32 below their small letters: 0xC0 (À) gives 0xE0 (à). 0xD7, the multiplication
  // sign, sits among them and has no case.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A:
      return static_cast<char>(0x9A);  // Š
    case 0x8C:
      return static_cast<char>(0x9C);  // Œ
    case 0x8E:
      return static_cast<char>(0x9E);  // Ž
    case 0x9F:
      return static_cast<char>(0xFF);  // Ÿ
    default:
      return c;
  }
}

// The lower case of every byte, looked up rather than worked out: names are lower-cased for every
// lookup.
constexpr std::array<char, 256> kLower = [] {
  std::array<char, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = lowerRule(static_cast<char>(b));
  return table;
}();

}  // namespace

std::string ansiToUtf8(std::string_view ansi) {
  if (isAscii(ansi)) return std::string(ansi);
  std::string out;
  out.reserve(ansi.size());
  for (const char c : ansi) {
    const char32_t cp = ansi_detail::toUnicode(static_cast<unsigned char>(c));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are enough, as the mapping yields nothing above 0x2122: 0x20AC (€) becomes E2
      // 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::optional<std::string> utf8ToAnsi(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Moves i past the sequence only on success, so a failure must leave the loop.
    const auto cp = ansi_detail::decodeUtf8(utf8, i);
    if (!cp) return std::nullopt;
    const int byte = ansi_detail::fromUnicode(*cp);
    if (byte < 0) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

char lowerAnsi(char c) {
  // Without the unsigned cast, a byte from 0x80 up could be a negative index where char is signed.
  return kLower[static_cast<unsigned char>(c)];
}

char upperAnsi(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // 0xF7 is the division sign; 0xFF stays out because its capital, 0x9F, is not 32 below.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A:
      return static_cast<char>(0x8A);
    case 0x9C:
      return static_cast<char>(0x8C);
    case 0x9E:
      return static_cast<char>(0x8E);
    case 0xFF:
      return static_cast<char>(0x9F);
    default:
      return c;
  }
}

std::string lowerAnsi(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lowerAnsi(c);
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerAnsi(a[i]) != lowerAnsi(b[i])) return false;
  return true;
}

}  // namespace vlq
