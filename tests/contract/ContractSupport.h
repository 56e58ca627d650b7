#pragma once
// Small helpers of the contract tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace vlq::test {

// The Windows error number that action throws as a PlatformError, or "none" when it does not
// throw one.
template <class Action>
std::string thrownCode(Action&& action) {
  try {
    action();
  } catch (const PlatformError& error) {
    return std::to_string(error.code());
  }
  return "none";
}

#define EXPECT_PLATFORM_ERROR(code, statement) \
  EXPECT_EQ(std::to_string(code), ::vlq::test::thrownCode([&] { statement; })) << #statement

// Names the cases of a table by their member name.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Writes a text file of the given lines, each ended by CR LF.
inline void writeLines(FileSystem& fs, const std::string& path,
                       std::initializer_list<std::string> lines) {
  const auto writer = fs.createTextFile(path);
  for (const auto& line : lines) writer->writeLine(line);
}

// Wine started by the Unix superuser writes through read-only files, since it keeps read-only as
// the missing write permission; Windows (and Wine run by anyone else) refuses. The Wine runner
// tells the tests when that is so.
inline bool readOnlyIgnoredForWriting() {
  return std::getenv("VLQ_WINE_AS_ROOT") != nullptr;
}

// The bits that the programs read: read-only, hidden, system, directory. (The archive bit is left
// out: Wine sets it on every file, Windows only until it is cleared.)
constexpr uint32_t kReadBits =
    fileattr::ReadOnly | fileattr::Hidden | fileattr::System | fileattr::Directory;

}  // namespace vlq::test
