#include "Pack/check/TextChecks.h"

namespace vlq::pack {

namespace {

bool isContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

// The length of a UTF-8 sequence of two to four bytes at text[i], 0 when there is none.
std::size_t utf8Sequence(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  // 0xC0 and 0xC1 could only start overlong forms, and leads above 0xF4 lie beyond U+10FFFF, so
  // neither range counts as a lead.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
  return length;
}

}  // namespace

std::optional<std::string> codePageProblem(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    if (const std::size_t length = utf8Sequence(text, i))
      return "\"" + std::string(text.substr(i, length)) + "\" is UTF-8 text; Windows shows it as " +
             std::to_string(length) + " characters of code page 1252";
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
      return "byte " + std::to_string(c) + " is no character of code page 1252";
  }
  return std::nullopt;
}

}  // namespace vlq::pack
