// The text writer of the uninstall log: CR LF after every line, each line in the file as soon as
// it is written, an existing file replaced. The line reader of the uninstaller: the lines as they
// were written, however long, a file being written readable, and the long form of a path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

class TextFileContract : public ::testing::Test {
 protected:
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
};

TEST_F(TextFileContract, EachLineIsInTheFileWithCrLfAsSoonAsItIsWritten) {
  const auto writer = fs_.createTextFile(dir_ + "UnInstall.VLQUninstall");
  EXPECT_EQ("", fs_.readFile(dir_ + "UnInstall.VLQUninstall"));
  writer->writeLine("dC:\\Programmi\\Città\\"_ansi);
  EXPECT_EQ("dC:\\Programmi\\Città\\\r\n"_ansi, fs_.readFile(dir_ + "uninstall.vlquninstall"));
  writer->writeLine("");
  writer->writeLine("f a, \"b\" ");
  EXPECT_EQ("dC:\\Programmi\\Città\\\r\n\r\nf a, \"b\" \r\n"_ansi,
            fs_.readFile(dir_ + "UnInstall.VLQUninstall"));
}

TEST_F(TextFileContract, CreatingReplacesAnExistingFile) {
  writeLines(fs_, dir_ + "log.txt", {"an old and longer line", "another"});
  writeLines(fs_, dir_ + "LOG.TXT", {"new"});
  EXPECT_EQ("new\r\n", fs_.readFile(dir_ + "log.txt"));
}

// A file held open cannot be deleted; once the writer is gone it can.
TEST_F(TextFileContract, TheWriterClosesTheFileWhenDestroyed) {
  auto writer = fs_.createTextFile(dir_ + "log.txt");
  writer->writeLine("one");
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation, fs_.deleteFile(dir_ + "log.txt"));
  writer.reset();
  EXPECT_EQ("one\r\n", fs_.readFile(dir_ + "log.txt"));
  fs_.deleteFile(dir_ + "log.txt");
  EXPECT_FALSE(fs_.probeRead(dir_ + "log.txt"));
}

// All lines read, each with whether it had its line end.
std::vector<std::pair<std::string, bool>> readLines(TextFileReader& reader) {
  std::vector<std::pair<std::string, bool>> lines;
  std::string line;
  bool ended = false;
  while (reader.readLine(line, &ended)) lines.emplace_back(line, ended);
  return lines;
}

// The lines come back as written: a bare LF or CR ends a line too, and a line end may straddle
// the reader's chunks (the CR the last byte of one, the LF the first of the next).
TEST_F(TextFileContract, TheReaderGivesTheLinesAsWritten) {
  const std::string longLine(65535, 'x');
  const std::string longer(200000, 'y');
  writeLines(fs_, dir_ + "log.txt", {longLine, "", "dC:\\Città\\"_ansi, "a\nb\rc", longer});
  const auto reader = fs_.openTextFile(dir_ + "LOG.TXT");
  using Lines = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(readLines(*reader), (Lines{{longLine, true},
                                       {"", true},
                                       {"dC:\\Città\\"_ansi, true},
                                       {"a", true},
                                       {"b", true},
                                       {"c", true},
                                       {longer, true}}));
  std::string line = "unchanged";
  EXPECT_FALSE(reader->readLine(line));
  EXPECT_EQ(line, "");
}

// A log still held open by its writer can be read, up to the last line written.
TEST_F(TextFileContract, AFileBeingWrittenCanBeRead) {
  const auto writer = fs_.createTextFile(dir_ + "log.txt");
  writer->writeLine("one");
  const auto reader = fs_.openTextFile(dir_ + "log.txt");
  std::string line;
  ASSERT_TRUE(reader->readLine(line));
  EXPECT_EQ(line, "one");
  EXPECT_FALSE(reader->readLine(line));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.openTextFile(dir_ + "missing.txt"));
}

// An existing path's long form names it (compared without regard to case); a missing one fails.
TEST_F(TextFileContract, TheLongPathNameOfAnExistingFile) {
  writeLines(fs_, dir_ + "UnInstall.VLQUninstall", {"d" + dir_});
  EXPECT_EQ(lowerAnsi(fs_.longPathName(dir_ + "uninstall.vlquninstall")),
            lowerAnsi(dir_ + "UnInstall.VLQUninstall"));
  EXPECT_EQ(lowerAnsi(fs_.longPathName(dir_)), lowerAnsi(dir_));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.longPathName(dir_ + "Uninstall.vlq"));
}

}  // namespace
}  // namespace vlq::test
