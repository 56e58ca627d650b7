// The text of numbers: with a leading space for captions and file names, and canonical for values.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Package/DecimalNumber.h"
#include "Package/NumberText.h"
#include "Package/TextOrNumber.h"
#include "platform/Errors.h"

namespace vlq {
namespace {

// The space stands where a minus sign would be, so joining a number to a word separates the two
// without further code: "file" and 12 give "file 12".
TEST(NumberText, LeadingSpaceUnlessNegative) {
  EXPECT_EQ(numberText(12), " 12");
  EXPECT_EQ(numberText(-3), "-3");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ("file" + numberText(12) + ".setup", "file 12.setup");
  // The smallest value has no positive counterpart in long long, so code that negated it before
  // printing would overflow.
  EXPECT_EQ(numberText(LLONG_MIN), "-9223372036854775808");
}

// Whole numbers of up to 15 digits are written out; 1e15, with 16 digits, is the first power of
// ten to appear with an exponent. Negative zero loses its sign.
TEST(DecimalText, WholeNumbersInPlainDigits) {
  EXPECT_EQ(decimalText(6), "6");
  EXPECT_EQ(decimalText(-3), "-3");
  EXPECT_EQ(decimalText(-0.0), "0");
  EXPECT_EQ(decimalText(999999999999999), "999999999999999");
  EXPECT_EQ(decimalText(1.5), "1.5");
  EXPECT_EQ(decimalText(0.1), "0.1");
  EXPECT_EQ(decimalText(1e15), "1e+15");
}

// The list covers fractions, very large values and both signs of exponent. parseDecimal gives an
// optional, so text it could not read would also fail the comparison.
TEST(DecimalText, ReadsBackAsTheSameNumber) {
  for (const double value : {0.1, -2.5e-7, 1e300, 123456.789, 4294967296.0, 1e15, -1e16})
    EXPECT_EQ(parseDecimal(decimalText(value)), value) << decimalText(value);
}

// Beyond the whole numbers, the text is std::to_chars's shortest form: every power of two (where
// the doubles below lie closer than those above) and many numbers of random bits.
TEST(DecimalText, AsToCharsWritesIt) {
  std::vector<double> values;
  for (int power = -1074; power <= 1023; ++power) values.push_back(std::ldexp(1.0, power));
  std::mt19937_64 bits(24);
  while (values.size() < 30000) {
    const double value = std::bit_cast<double>(bits());
    if (std::isfinite(value)) values.push_back(value);
  }
  for (const double value : values) {
    if (std::trunc(value) == value && std::fabs(value) < 1e15) continue;
    char expected[64];
    const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
    ASSERT_EQ(decimalText(value), std::string(expected, end));
  }
}

// The strict form refuses blanks on either side, an exponent without digits and a lone sign. Only
// parseDecimalTrimmed takes off spaces and tabs first.
TEST(ParseDecimal, WholeTextMustBeTheNumber) {
  EXPECT_EQ(parseDecimal("10"), 10);
  EXPECT_EQ(parseDecimal("+10"), 10);
  EXPECT_EQ(parseDecimal("-1.25e2"), -125);
  EXPECT_EQ(parseDecimal(" 10"), std::nullopt);
  EXPECT_EQ(parseDecimal("10 "), std::nullopt);
  EXPECT_EQ(parseDecimal(""), std::nullopt);
  EXPECT_EQ(parseDecimal("+"), std::nullopt);
  EXPECT_EQ(parseDecimal("1e+"), std::nullopt);
  EXPECT_EQ(parseDecimal("1e-400"), std::nullopt);  // underflows
  EXPECT_EQ(parseDecimalTrimmed(" \t10 "), 10);
}

struct Int32Case {
  TextOrNumber value;
  std::optional<int32_t> expected;  // nullopt: ConversionError
};

// Halves round to the even neighbour, so 1.5 and 2.5 both give 2 while 3.5 gives 4. Values outside
// the signed range throw: 4294967295 does not wrap round to -1. Text may have blanks around it but
// no hexadecimal digits.
TEST(TextOrNumber, AsInt32) {
  const Int32Case cases[] = {
      {"10", 10},
      {" 10 ", 10},
      {"-1", -1},
      {"1.5", 2},
      {"2.5", 2},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"4294967295", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"0A", std::nullopt},
      {258, 258},
      {-1, -1},
      {2.5, 2},
      {3.5, 4},
      {4294967295.0, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.expected)
      EXPECT_EQ(c.value.asInt32(), *c.expected) << c.value.asText();
    else
      EXPECT_THROW(c.value.asInt32(), ConversionError) << c.value.asText();
  }
}

// Text comes back untouched, leading blank included, even where asInt32 would trim it. Whether the
// object is a number depends on what it was built from: "7" stays text.
TEST(TextOrNumber, AsText) {
  EXPECT_EQ(TextOrNumber(10).asText(), "10");
  EXPECT_EQ(TextOrNumber(-1).asText(), "-1");
  EXPECT_EQ(TextOrNumber(0.5).asText(), "0.5");
  EXPECT_EQ(TextOrNumber("abc").asText(), "abc");
  EXPECT_EQ(TextOrNumber(std::string(" 7")).asText(), " 7");
  EXPECT_FALSE(TextOrNumber("7").isNumber());
  EXPECT_TRUE(TextOrNumber(7).isNumber());
}

}  // namespace
}  // namespace vlq
