// Comparing and converting the fields of the package files.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "Package/PackageField.h"
#include "Package/PackageFieldReader.h"
#include "platform/Errors.h"

namespace vlq {
namespace {

// The field of a line that holds input, as the reader gives it.
PackageField field(const std::string& input) {
  // The added line end matters for an empty input: the reader then finds an empty field, where a
  // file of no bytes would throw EndOfFileError. Only the first field is read, so "," also gives
  // an empty one.
  PackageFieldReader reader(input + "\r\n");
  return reader.read();
}

struct CompareCase {
  std::string input;
  bool isFlagSet;  // equals the number 1
  bool equalsSix;  // equals the text "6"
};

// A test name made of the case's index and the letters and digits of its input.
std::string caseName(std::size_t index, const std::string& input) {
  // GoogleTest accepts only letters, digits and underscores in these names, and they must differ.
  // Dropping the other characters makes 12 and "12" alike; their indexes 2 and 3 turn them into
  // 212 and 312.
  std::string name = std::to_string(index);
  for (const char c : input)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
  return name;
}

// GoogleTest finds this overload by argument type and uses it to show the input in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.input);
}

class CompareField : public testing::TestWithParam<CompareCase> {};

// The two comparisons convert in opposite directions: equalsNumber reads text as a number,
// equalsText turns a number into its canonical text.
TEST_P(CompareField, WithNumberAndText) {
  const auto& c = GetParam();
  EXPECT_EQ(field(c.input).equalsNumber(1), c.isFlagSet) << c.input;
  EXPECT_EQ(field(c.input).equalsText("6"), c.equalsSix) << c.input;
}

// Quoting decides the outcome for 06. Unquoted it is a number whose text is "6", so it matches;
// quoted it stays the text "06" and does not. Blanks inside quotes are ignored when comparing with
// a number but count when comparing with text.
INSTANTIATE_TEST_SUITE_P(
    Fields, CompareField,
    testing::Values(CompareCase{"1", true, false}, CompareCase{"\"1\"", true, false},
                    CompareCase{"\" 1 \"", true, false}, CompareCase{"1.0", true, false},
                    CompareCase{"0", false, false}, CompareCase{"2", false, false},
                    CompareCase{"", false, false}, CompareCase{"\"\"", false, false},
                    CompareCase{"\"1a\"", false, false}, CompareCase{"6", false, true},
                    CompareCase{"06", false, true}, CompareCase{"\"6\"", false, true},
                    CompareCase{"\"06\"", false, false}, CompareCase{"\" \"", false, false},
                    CompareCase{"\"6 \"", false, false}));

// An empty field is not zero when compared, although toInt16 and toInt32 convert it to 0. Code
// that tests for a 0 has to choose between the two.
TEST(PackageField, EmptyFieldEqualsTheEmptyTextAndNoNumber) {
  EXPECT_TRUE(field(",").equalsText(""));
  EXPECT_FALSE(field(",").equalsNumber(0));
  EXPECT_FALSE(field("0").equalsText(""));
}

// The spelling in the file is lost for unquoted numbers: 06 gives "6" and 1.50 gives "1.5". A
// field whose leading zeros matter has to be quoted.
TEST(PackageField, TextOfANumberIsItsCanonicalText) {
  EXPECT_EQ(field("06").toText(), "6");
  EXPECT_EQ(field("+12").toText(), "12");
  EXPECT_EQ(field("1.50").toText(), "1.5");
  EXPECT_EQ(field("-0").toText(), "0");
  EXPECT_EQ(field("\"x, y\"").toText(), "x, y");
  EXPECT_EQ(field("").toText(), "");
}

struct IntCase {
  std::string input;
  std::optional<int> expected;  // nullopt: ConversionError
};

void PrintTo(const IntCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.input);
}

class FieldToInt16 : public testing::TestWithParam<IntCase> {};

TEST_P(FieldToInt16, FitsOrThrows) {
  const auto& c = GetParam();
  if (c.expected)
    EXPECT_EQ(field(c.input).toInt16(), *c.expected) << c.input;
  else
    EXPECT_THROW(field(c.input).toInt16(), ConversionError) << c.input;
}

// Rounding comes before the range check, and halves go to the even neighbour. So 32767.4 becomes
// 32767 and fits, 32767.5 becomes 32768 and throws, and -32768.5 becomes -32768 and fits. Empty
// quotes give 0, but a quoted blank throws.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldToInt16,
    testing::Values(IntCase{"", 0}, IntCase{"\"\"", 0}, IntCase{"12", 12}, IntCase{"\"12\"", 12},
                    IntCase{"-7", -7}, IntCase{"32767", 32767}, IntCase{"-32768", -32768},
                    IntCase{"32768", std::nullopt}, IntCase{"-32769", std::nullopt},
                    IntCase{"\"40000\"", std::nullopt}, IntCase{"2.5", 2}, IntCase{"3.5", 4},
                    IntCase{"-2.5", -2}, IntCase{"2.51", 3}, IntCase{"32767.4", 32767},
                    IntCase{"32767.5", std::nullopt}, IntCase{"-32768.5", -32768},
                    IntCase{"1e4", 10000}, IntCase{"abc", std::nullopt},
                    IntCase{"\"abc\"", std::nullopt}, IntCase{"\" \"", std::nullopt}),
    [](const testing::TestParamInfo<IntCase>& param) {
      return caseName(param.index, param.param.input);
    });

TEST(PackageField, ToInt32) {
  EXPECT_EQ(field("2147483647").toInt32(), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so the minimum can't be
  // written as one negated int literal.
  EXPECT_EQ(field("\"-2147483648\"").toInt32(), -2147483647 - 1);
  // The same input makes toInt16 throw, so this shows that the wider conversion does not pass
  // through 16 bits.
  EXPECT_EQ(field("40000").toInt32(), 40000);
  EXPECT_EQ(field("").toInt32(), 0);
  EXPECT_THROW(field("2147483648").toInt32(), ConversionError);
  EXPECT_THROW(field("-2147483649").toInt32(), ConversionError);
  EXPECT_THROW(field("x").toInt32(), ConversionError);
}

}  // namespace
}  // namespace vlq
