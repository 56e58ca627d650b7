// The lines of a wrapped text box: words that fit with their blanks, words moved whole to the next
// line, words wider than the line broken, tab stops, and the paragraphs' line ends.

#include <gtest/gtest.h>

#include "forms/TextWrap.h"

namespace vlq::forms {
namespace {

// Every character 10 pixels wide, a space 5; tab stops every 40.
TextMeasure measure() {
  TextMeasure m;
  m.widths.fill(10);
  m.widths[' '] = 5;
  m.tabWidth = 40;
  return m;
}

struct WrapCase {
  const char* name;
  const char* text;
  int width;
  std::vector<TextLine> lines;
};

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrapTest, GivesTheLines) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrapText(c.text, measure(), c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"Empty", "", 100, {{0, 0}}}, WrapCase{"FitsExactly", "aaaa bbbbb", 95, {{0, 10}}},
        // The word that does not fit goes down; the line keeps the blank before it.
        WrapCase{"WordGoesDown", "aaaa bbbbb ccc", 100, {{0, 11}, {11, 3}}},
        // A blank counts: the word before a blank that does not fit goes down with it.
        WrapCase{"BlankDoesNotFit", "aaaa bbbbb c", 98, {{0, 5}, {5, 7}}},
        WrapCase{"LongWordBroken", "aaaaaaaaaaaaaaa", 100, {{0, 10}, {10, 5}}},
        WrapCase{"LongWordAfterAWord", "aa bbbbbbbbbbbb", 100, {{0, 3}, {3, 10}, {13, 2}}},
        // Tab stops count from the line's start: a tab at 90 reaches 120.
        WrapCase{"TabStops", "a\tb", 50, {{0, 3}}},
        WrapCase{"TabDoesNotFit", "aaaaaaaaa\tb", 100, {{0, 9}, {9, 2}}},
        WrapCase{"OneCharacterAtLeast", "ab", 5, {{0, 1}, {1, 1}}},
        // CR LF or LF ends a paragraph; a final line end leaves an empty last line.
        WrapCase{"Paragraphs", "ab\r\ncd\nef\r\n", 100, {{0, 2}, {4, 2}, {7, 2}, {11, 0}}},
        WrapCase{"EmptyParagraphs", "\r\n\r\nx", 100, {{0, 0}, {2, 0}, {4, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextWrap, OneLongParagraphInOnePass) {
  // 200,000 characters in words of 9 and a space (95 pixels): 10 words a line of 1000.
  std::string text;
  while (text.size() < 200000) text += "aaaaaaaaa ";
  const auto lines = wrapText(text, measure(), 1000);
  ASSERT_EQ(lines.size(), 2000u);
  EXPECT_EQ(lines[1234], (TextLine{123400, 100}));
}

}  // namespace
}  // namespace vlq::forms
