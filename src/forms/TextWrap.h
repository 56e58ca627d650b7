#pragma once
// The lines of a multi-line text box: code-page text wrapped at a width, from the advance widths of
// the font's 256 characters. One pass over the text, however long its paragraphs are.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace vlq::forms {

// A line as a place in the text; its line end, if any, belongs to no line.
struct TextLine {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

struct TextMeasure {
  std::array<int, 256> widths{};  // by character code
  int tabWidth = 1;               // tab stops lie at its multiples from the line's start
};

// The advance of c at x pixels from its line's start.
int advance(char c, int x, const TextMeasure& measure);

// A paragraph ends at CR LF or at a LF alone; the text after the last line end makes one more
// line, empty when the text ends with one. A line takes characters while they fit in width, blanks
// (spaces, tabs) included; the first one that does not fit ends it before the last word that
// follows a blank, which goes to the next line, or before itself when the line has no such word.
// A line holds at least one character. A tab reaches the next multiple of tabWidth.
std::vector<TextLine> wrapText(const std::string& text, const TextMeasure& measure, int width);

}  // namespace vlq::forms
