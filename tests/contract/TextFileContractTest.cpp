// The text writer of the uninstall log: CR LF after every line, each line in the file as soon as
// it is written, an existing file replaced.

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

}  // namespace
}  // namespace vlq::test
