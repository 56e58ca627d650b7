// Parsing the lines of the uninstall log, and the lines the writer makes of each record.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/UninstallLogRecord.h"

namespace vlq {

void PrintTo(const LogRecord& record, std::ostream* os) {
  static const char* const kKinds[] = {"Folder", "File", "Association", "RegistryKey", "Malformed"};
  *os << kKinds[record.index()] << "Record " << testing::PrintToString(logLine(record));
}

namespace {

struct LineCase {
  std::string line;
  LogRecord expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << testing::PrintToString(c.line);
}

// A test name made of the case's index and the letters and digits of its line.
std::string caseName(const testing::TestParamInfo<LineCase>& param) {
  std::string name = std::to_string(param.index);
  for (const char c : param.param.line)
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) name += c;
  return name;
}

class ParseLogLine : public testing::TestWithParam<LineCase> {};

TEST_P(ParseLogLine, GivesTheRecordOfTheLine) {
  EXPECT_EQ(parseLogLine(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLogLine,
    testing::Values(
        LineCase{"fC:\\Programmi\\Mio Editor\\editor.exe",
                 FileRecord{"C:\\Programmi\\Mio Editor\\editor.exe"}},
        LineCase{"dC:\\Programmi\\Mio Editor\\", FolderRecord{"C:\\Programmi\\Mio Editor\\"}},
        LineCase{"f", FileRecord{""}}, LineCase{"d", FolderRecord{""}},
        LineCase{"fa,b \"c\"", FileRecord{"a,b \"c\""}},  // nothing is unquoted
        LineCase{"FC:\\x", RegistryKeyRecord{"FC:\\x"}},
        LineCase{"DC:\\x\\", RegistryKeyRecord{"DC:\\x\\"}}, LineCase{"", RegistryKeyRecord{""}},
        LineCase{
            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Editor\\",
            RegistryKeyRecord{"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Editor\\"}},
        LineCase{" dC:\\x", RegistryKeyRecord{" dC:\\x"}},
        LineCase{".txt/txtfile", AssociationRecord{".txt", "txtfile"}},
        LineCase{".x/a/b", AssociationRecord{".x/a", "b"}},
        LineCase{".txt/a/", AssociationRecord{".txt", "a/"}},  // a final "/" is never the separator
        LineCase{".a//", AssociationRecord{".a", "/"}},
        LineCase{"./x", AssociationRecord{".", "x"}},
        LineCase{".abc/ ", AssociationRecord{".abc", " "}}, LineCase{".", MalformedRecord{"."}},
        LineCase{".abc", MalformedRecord{".abc"}}, LineCase{".abc/", MalformedRecord{".abc/"}},
        LineCase{"./", MalformedRecord{"./"}}),
    caseName);

TEST(LogLine, IsTheLineTheRecordWasReadFrom) {
  const std::vector<std::pair<LogRecord, std::string>> cases = {
      {FolderRecord{"C:\\P\\"}, "dC:\\P\\"},
      {FileRecord{"C:\\P\\a.exe"}, "fC:\\P\\a.exe"},
      {AssociationRecord{".txt", "txtfile"}, ".txt/txtfile"},
      {AssociationRecord{".x", "a/"}, ".x/a/"},
      {RegistryKeyRecord{"Software\\X\\"}, "Software\\X\\"},
  };
  for (const auto& [record, line] : cases) {
    EXPECT_EQ(logLine(record), line);
    EXPECT_EQ(parseLogLine(line), record) << line;
  }
}

// The record lines: CR LF, a bare LF or a bare CR ends a line; a last line without a line end is
// a record cut short and is not one of them.
TEST(LogLines, EndAtTheLastWholeLine) {
  EXPECT_EQ(logLines("da\\\r\nfb\ngc\r\rfd"), (std::vector<std::string>{"da\\", "fb", "gc", ""}));
  EXPECT_EQ(logLines("fa\r\n\r\n"), (std::vector<std::string>{"fa", ""}));
  EXPECT_EQ(logLines("fC:\\wind"), std::vector<std::string>{});
  EXPECT_EQ(logLines(""), std::vector<std::string>{});
}

// A line longer than the longest path is read no further than one byte past it, and is no record;
// the lines after it are read as ever.
TEST(LogLines, ALineLongerThanAnyPathIsMalformed) {
  const std::string longest = "f" + std::string(kMaxLogLineLength - 1, 'x');
  const std::string bytes =
      longest + "\r\nf" + std::string(3 * kMaxLogLineLength, 'y') + "\r\nfz\r\n";
  TextReaderOfBytes reader(bytes);
  std::string line;
  ASSERT_TRUE(readLogLine(reader, line));
  EXPECT_EQ(parseLogLine(line), LogRecord{FileRecord{longest.substr(1)}});
  ASSERT_TRUE(readLogLine(reader, line));
  EXPECT_EQ(line.size(), kMaxLogLineLength + 1);
  EXPECT_TRUE(std::holds_alternative<MalformedRecord>(parseLogLine(line)));
  ASSERT_TRUE(readLogLine(reader, line));
  EXPECT_EQ(line, "fz");
  EXPECT_FALSE(readLogLine(reader, line));
}

}  // namespace
}  // namespace vlq
