#include "forms/TextWrap.h"

namespace vlq::forms {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// Wraps the paragraph [begin, end) of text into lines.
void wrapParagraph(const std::string& text, std::size_t begin, std::size_t end,
                   const TextMeasure& measure, int width, std::vector<TextLine>& lines) {
  const auto npos = std::string::npos;
  std::size_t lineStart = begin;
  std::size_t wordStart = npos;  // the line's last word that follows a blank
  int x = 0;                     // the width of the line so far
  for (std::size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (!isBlank(c) && i > lineStart && isBlank(text[i - 1])) wordStart = i;
    while (x + advance(c, x, measure) > width && i > lineStart) {
      const std::size_t breakAt = wordStart != npos ? wordStart : i;
      lines.push_back({lineStart, breakAt - lineStart});
      lineStart = breakAt;
      wordStart = npos;
      // What went to the new line is measured again (each character once at most).
      x = 0;
      for (std::size_t k = lineStart; k < i; ++k) x += advance(text[k], x, measure);
    }
    x += advance(c, x, measure);
  }
  lines.push_back({lineStart, end - lineStart});
}

}  // namespace

int advance(char c, int x, const TextMeasure& measure) {
  return c == '\t' ? measure.tabWidth - x % measure.tabWidth
                   : measure.widths[static_cast<unsigned char>(c)];
}

std::vector<TextLine> wrapText(const std::string& text, const TextMeasure& measure, int width) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  while (true) {
    const std::size_t lineEnd = text.find('\n', begin);
    std::size_t end = lineEnd == std::string::npos ? text.size() : lineEnd;
    if (lineEnd != std::string::npos && end > begin && text[end - 1] == '\r') --end;
    wrapParagraph(text, begin, end, measure, width, lines);
    if (lineEnd == std::string::npos) return lines;
    begin = lineEnd + 1;
  }
}

}  // namespace vlq::forms
