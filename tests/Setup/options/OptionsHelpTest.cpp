// The help of /?: a line for every option and every exit code, lines short enough for a message
// box.

#include <gtest/gtest.h>

#include "Setup/options/SetupOptions.h"
#include "platform/ExitCodes.h"

namespace vlq {
namespace {

// The lines of the help, which CR LF separates.
std::vector<std::string> helpLines() {
  const std::string text = setupOptionsHelp();
  std::vector<std::string> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << lines.back();
    start = end + 2;
  }
  return lines;
}

bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.starts_with(start)) return true;
  return false;
}

TEST(OptionsHelp, EveryOptionAndEveryExitCodeHasItsLine) {
  const std::vector<std::string> lines = helpLines();
  for (const char* option : {"/?:", "/S:", "/D=", "/GROUP=", "/TYPE=1|2|3:", "/EXT=", "/NOEXT:",
                             "/OVERWRITE=ASK|ALL|NONE|OLDER:", "/NORESTART:", "/LOG="})
    EXPECT_TRUE(hasLineStarting(lines, option)) << option;
  for (int code = exitcode::Done; code <= exitcode::OptionsRefused; ++code)
    EXPECT_TRUE(hasLineStarting(lines, std::to_string(code) + ": ")) << code;
}

TEST(OptionsHelp, LinesAreShort) {
  for (const std::string& line : helpLines()) EXPECT_LE(line.size(), 90u) << line;
}

}  // namespace
}  // namespace vlq
