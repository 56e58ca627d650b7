/*
 * Converts text between code-page bytes, UTF-16, UTF-8 and little-endian bytes, and lowers UTF-16
 * letters for comparison. Each function walks its input from front to back and returns a new
 * value, with no shared state, so calls may come in any order. The code-page mapping and the UTF-8
 * decoding are left to ansi_detail, while the surrogate arithmetic and the case ranges are worked
 * out here.
 */
#include "platform/sandbox/Utf16.h"

#include "platform/Ansi.h"

namespace vlq::sandbox {

std::u16string ansiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (const char c : ansi)
    out += static_cast<char16_t>(ansi_detail::toUnicode(static_cast<unsigned char>(c)));
  return out;
}

std::string utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char16_t unit : text) {
    // Kept as an int so that the negative "no such byte" answer stays distinct from the bytes 0x80
    // to 0xFF.
    const int byte = ansi_detail::fromUnicode(unit);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

bool hasAnsiForm(std::u16string_view text) {
  for (const char16_t unit : text)
    if (ansi_detail::fromUnicode(unit) < 0) return false;
  return true;
}

std::string utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high half counts only with a low half right after it, and ++i consumes that one too: D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // Four, six and six bits: U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::optional<std::u16string> utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    // The loop has no step of its own and relies on decodeUtf8 to move i past the sequence it
    // read.
    const auto c = ansi_detail::decodeUtf8(utf8, i);
    if (!c) return std::nullopt;
    if (*c < 0x10000) {
      out += static_cast<char16_t>(*c);
    } else {
      // The inverse of the pairing in utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose upper
      // bits 0x3D give D83D and whose lower ten, 0x200, give DE00.
      out += static_cast<char16_t>(0xD800 + ((*c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((*c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string utf16ToLittleEndian(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
  }
  return out;
}

std::u16string littleEndianToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  // The casts to unsigned char keep a byte from 0x80 up from being sign-extended over the other
  // half of the unit.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                 (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return out;
}

char16_t lowerUtf16(char16_t unit) {
  const auto plus = [unit](int offset) { return static_cast<char16_t>(unit + offset); };
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? plus(32) : unit;
  // 0xD7 is the multiplication sign amid the capitals; adding 32 would turn it into the division
  // sign.
  if (unit <= 0xFF) return unit >= 0xC0 && unit <= 0xDE && unit != 0xD7 ? plus(32) : unit;
  // Latin Extended-A: pairs of capital and small letter, the capital first.
  if (unit <= 0x017F) {
    // The small letter of this capital lies back in Latin-1, outside the pairs.
    if (unit == 0x0178) return u'\u00FF';
    // Which parity is the capital changes along the block: 0x0100 goes to 0x0101, but 0x0139 to
    // 0x013A. Units in neither set of ranges, such as 0x0131 and 0x0138, stay as they are.
    const bool evenIsCapital = (unit >= 0x0100 && unit <= 0x012F) ||
                               (unit >= 0x0132 && unit <= 0x0137) ||
                               (unit >= 0x014A && unit <= 0x0177);
    const bool oddIsCapital =
        (unit >= 0x0139 && unit <= 0x0148) || (unit >= 0x0179 && unit <= 0x017E);
    return (evenIsCapital && unit % 2 == 0) || (oddIsCapital && unit % 2 == 1) ? plus(1) : unit;
  }
  // Greek.
  if (unit >= 0x0391 && unit <= 0x03AB && unit != 0x03A2) return plus(32);
  if (unit == 0x0386) return u'\u03AC';
  if (unit >= 0x0388 && unit <= 0x038A) return plus(37);
  if (unit == 0x038C) return u'\u03CC';
  if (unit == 0x038E || unit == 0x038F) return plus(63);
  // Cyrillic.
  if (unit >= 0x0410 && unit <= 0x042F) return plus(32);
  if (unit >= 0x0400 && unit <= 0x040F) return plus(80);
  // Full-width Latin.
  if (unit >= 0xFF21 && unit <= 0xFF3A) return plus(32);
  return unit;
}

std::u16string lowerUtf16(std::u16string_view text) {
  std::u16string out(text);
  // One unit gives one unit, so the length never changes, and surrogate halves pass through
  // untouched.
  for (char16_t& unit : out) unit = lowerUtf16(unit);
  return out;
}

}  // namespace vlq::sandbox
