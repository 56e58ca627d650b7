// The field reader of the package files: each input is read to its end and compared field by
// field with what it must give.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Package/PackageFieldReader.h"
#include "platform/Errors.h"

namespace vlq {

void PrintTo(const PackageField& field, std::ostream* os) {
  static const char* const kKinds[] = {"Empty", "Text", "Number"};
  *os << kKinds[static_cast<int>(field.kind)] << "(" << testing::PrintToString(field.text);
  if (field.kind == FieldKind::Number) *os << ", " << field.number;
  *os << ")";
}

namespace {

PackageField E() {
  return PackageField::empty();
}
PackageField T(std::string text) {
  return PackageField::ofText(std::move(text));
}
PackageField N(double number) {
  return PackageField::ofNumber(number);
}

// Every field until the end-of-file test says the end; checks that each read consumes input.
std::vector<PackageField> readAll(const std::string& input) {
  PackageFieldReader reader(input);
  std::vector<PackageField> fields;
  while (!reader.atEnd()) {
    const std::size_t before = reader.position();
    fields.push_back(reader.read());
    EXPECT_GT(reader.position(), before) << "a read consumed nothing";
  }
  return fields;
}

struct ReadCase {
  std::string name;
  std::string input;
  std::vector<PackageField> fields;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadFields : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFields, GivesTheFieldsOfTheInput) {
  EXPECT_EQ(readAll(GetParam().input), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReadFields,
    testing::Values(
        ReadCase{"FileListRecord",
                 "3,\"editor.exe\",\"p\\Dati\\\",6\r\n",
                 {N(3), T("editor.exe"), T("p\\Dati\\"), N(6)}},
        ReadCase{"QuotedCommas", "\"a, b\",\"c,\",d", {T("a, b"), T("c,"), T("d")}},
        ReadCase{"QuotedLineEnds", "\"a\r\nb\",c", {T("a\r\nb"), T("c")}},
        ReadCase{"BlanksBeforeAndAfter",
                 "  1,\t\"x\" , y z \t,  -2.5 ",
                 {N(1), T("x"), T("y z"), N(-2.5)}},
        ReadCase{"BlanksInsideQuotesKept", "\" a \"", {T(" a ")}},
        ReadCase{"AfterClosingQuoteDropped",
                 "\"ab\"cd,e\r\n\"f\"g\r\nh",
                 {T("ab"), T("e"), T("f"), T("h")}},
        ReadCase{"QuoteInsideUnquoted", "ab\"c,d", {T("ab\"c"), T("d")}},
        ReadCase{"UnclosedQuoteRunsToTheEnd", "1,\"abc,def\r\n", {N(1), T("abc,def\r\n")}},
        ReadCase{"EmptyFields", ",,\"\", ,x", {E(), E(), T(""), E(), T("x")}},
        ReadCase{"EmptyBeforeLineEnd", "1,\r\n2", {N(1), E(), N(2)}},
        ReadCase{"TrailingCommaAtEnd", "a,", {T("a")}},
        ReadCase{"CrLf", "1,2\r\n3,4\r\n", {N(1), N(2), N(3), N(4)}},
        ReadCase{"BareLf", "1,2\n3,4\n", {N(1), N(2), N(3), N(4)}},
        ReadCase{"BareCr", "1,2\r3,4\r", {N(1), N(2), N(3), N(4)}},
        ReadCase{"MixedLineEnds", "1\r\n2\n3\r4", {N(1), N(2), N(3), N(4)}},
        ReadCase{"EmptyLineInside", "a\r\n\r\nb", {T("a"), E(), T("b")}},
        ReadCase{"LfCrIsTwoLineEnds", "a\n\rb", {T("a"), E(), T("b")}},
        ReadCase{"BlankLinesAtTheEnd", "1\r\n\r\n  \r\n\t", {N(1)}},
        ReadCase{"NothingButBlanks", " \r\n ", {}}, ReadCase{"Empty", "", {}},
        ReadCase{"Numbers",
                 "12,-3,+4,1.5,.5,5.,1e3,2E-1,-0,007",
                 {N(12), N(-3), N(4), N(1.5), N(0.5), N(5), N(1000), N(0.2), N(0), N(7)}},
        ReadCase{"NotNumbers",
                 "1 2,12abc,-,.,e5,1e,0x10,&H10,inf,nan,1.2.3,--1",
                 {T("1 2"), T("12abc"), T("-"), T("."), T("e5"), T("1e"), T("0x10"), T("&H10"),
                  T("inf"), T("nan"), T("1.2.3"), T("--1")}},
        ReadCase{"QuotedDigitsStayText", "\"06\",06,\"6\",6", {T("06"), N(6), T("6"), N(6)}},
        ReadCase{"HugeNumberIsText", "1e999", {T("1e999")}},
        ReadCase{"ItalianText",
                 "\"Menu Avvio\\Programmi \xE0\xE8\"",
                 {T("Menu Avvio\\Programmi \xE0\xE8")}}),
    [](const testing::TestParamInfo<ReadCase>& param) { return param.param.name; });

TEST(PackageFieldReader, ReadingAtTheEndOfTheFileThrows) {
  PackageFieldReader empty("");
  EXPECT_TRUE(empty.atEnd());
  EXPECT_THROW(empty.read(), EndOfFileError);

  PackageFieldReader reader("\"Editor\",2\r\n");
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.read(), T("Editor"));
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.read(), N(2));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_THROW(reader.read(), EndOfFileError);
  EXPECT_THROW(reader.read(), EndOfFileError);
}

TEST(PackageFieldReader, EmptyFieldsAfterTheLastRecordStillRead) {
  // A record whose last fields are empty ends in blanks and line ends only: the end-of-file test
  // says so, but its remaining fields read as empty (so that all fields of the record read).
  PackageFieldReader reader("\".abc\",,\r\n");
  EXPECT_EQ(reader.read(), T(".abc"));
  EXPECT_FALSE(reader.atEnd());
  EXPECT_EQ(reader.read(), E());
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.read(), E());
  EXPECT_THROW(reader.read(), EndOfFileError);
}

TEST(PackageFieldReader, EachFieldHasTheLineItBeganOn) {
  // CR LF, bare LF and bare CR each end one line; a quoted field that spans lines has the line of
  // its start and moves the next field's line on.
  PackageFieldReader reader("a,b\r\nc\n\"d\r\ne\",f\rg");
  std::vector<int> lines;
  while (!reader.atEnd()) {
    reader.read();
    lines.push_back(reader.line());
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 1, 2, 3, 4, 5}));
}

TEST(PackageFieldReader, SettingsFileReadsSixteenFieldsOnOneLineOrEach) {
  const std::string oneLine =
      "1,\"Editor\",\"2.0\",\"Mio Editor\",\"Editor\",3,12,1,2,2,\"Completa\",\"Minima\","
      "\"Personalizzata\",1,0,\"1\"\r\n";
  std::string eachOnItsOwn = oneLine;
  for (std::size_t i = eachOnItsOwn.find(','); i != std::string::npos; i = eachOnItsOwn.find(','))
    eachOnItsOwn.replace(i, 1, "\r\n");
  const auto expected = readAll(oneLine);
  ASSERT_EQ(expected.size(), 16u);
  EXPECT_EQ(readAll(eachOnItsOwn), expected);
  EXPECT_TRUE(expected[15].equalsNumber(1));
}

}  // namespace
}  // namespace vlq

namespace vlq {
namespace {

// The end-of-file test looks at a run of blank lines once: a long run between two records is read
// in one pass, and the record after it is still found.
TEST(PackageFieldReader, ALongRunOfBlankLinesIsPassedOnce) {
  std::string bytes = "1,\"a\"";
  for (int i = 0; i < 200000; ++i) bytes += "\r\n";
  bytes += "2,\"b\"\r\n";
  PackageFieldReader reader(bytes);
  int records = 0;
  std::string last;
  while (!reader.atEnd()) {
    const PackageField first = reader.read();
    if (first.kind == FieldKind::Empty) continue;
    reader.read();
    ++records;
    last = first.text;
  }
  EXPECT_EQ(records, 2);
  EXPECT_EQ(last, "2");
}

}  // namespace
}  // namespace vlq
