#pragma once
// Text inside the programs is a std::string of bytes in the ANSI code page 1252, so that every
// position and length is a byte position. Source files are UTF-8: the literal operator _ansi turns
// a UTF-8 literal into code-page bytes at compile time (a character outside the code page does not
// compile). The run-time conversions serve the host's edges only (Linux file names, the terminal,
// wide Windows APIs).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlq {

namespace ansi_detail {

// Unicode code points of the bytes 0x80 to 0x9F in code page 1252; the five bytes that the code
// page leaves undefined map to the C1 control of the same number, as Windows maps them.
inline constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t toUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

// The code-page byte of a code point, or -1 when the code page has none.
constexpr int fromUnicode(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns nullopt for a malformed sequence.
constexpr std::optional<char32_t> decodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  if (i + extra >= s.size()) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  i += extra + 1;
  return cp;
}

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  consteval Utf8Literal(const char (&s)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct AnsiBytes {
  char bytes[N]{};
  std::size_t length = 0;
};

template <std::size_t N>
consteval AnsiBytes<N> literalToAnsi(const Utf8Literal<N>& lit) {
  AnsiBytes<N> out;
  const std::string_view s(lit.bytes, N - 1);
  std::size_t i = 0;
  while (i < s.size()) {
    const auto cp = decodeUtf8(s, i);
    if (!cp) throw "malformed UTF-8 in an _ansi literal";
    const int byte = fromUnicode(*cp);
    if (byte < 0) throw "character outside code page 1252 in an _ansi literal";
    out.bytes[out.length++] = static_cast<char>(byte);
  }
  return out;
}

}  // namespace ansi_detail

// "sarà"_ansi: the code-page 1252 bytes of a UTF-8 literal, converted at compile time.
template <ansi_detail::Utf8Literal L>
std::string operator""_ansi() {
  static constexpr auto kBytes = ansi_detail::literalToAnsi(L);
  return std::string(kBytes.bytes, kBytes.length);
}

// Code page 1252 to UTF-8; every byte has a character.
std::string ansiToUtf8(std::string_view ansi);

// UTF-8 to code page 1252; nullopt when the text is not UTF-8 or holds a character outside the
// code page.
std::optional<std::string> utf8ToAnsi(std::string_view utf8);

// Lower and upper case of one code-page byte, by the rules of code page 1252 (À..Þ and à..þ, Š, Œ,
// Ž, Ÿ), as the system's case-blind comparisons of names use them.
char lowerAnsi(char c);
char upperAnsi(char c);
std::string lowerAnsi(std::string_view s);

// Case-blind equality of two code-page texts.
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace vlq
