// Writing the uninstall log on the machine: whole CR LF lines, each in the file as soon as it is
// appended; an existing log is replaced; a log that cannot be written fails fatally.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ErrorModes.h"
#include "common/UninstallLog.h"
#include "platform/Errors.h"
#include "support/TestMachine.h"

namespace vlq {
namespace {

class UninstallLogWriting : public testing::Test {
 protected:
  std::unique_ptr<test::TestMachine> machine = test::newTestMachine();
  FileSystem& fs = machine->platform().fileSystem;
  std::string logPath = machine->scratchFolder() + UninstallLog::kFileName;
};

TEST_F(UninstallLogWriting, AppendsEachRecordAsOneCrLfLine) {
  UninstallLog log;
  log.open(fs, logPath);
  EXPECT_TRUE(log.isOpen());
  EXPECT_EQ(fs.readFile(logPath), "");

  log.appendFolder("C:\\Programmi\\Mio Editor\\");
  EXPECT_EQ(fs.readFile(logPath), "dC:\\Programmi\\Mio Editor\\\r\n");  // there before closing

  log.appendFile("C:\\Programmi\\Mio Editor\\a, \"b\".exe");
  log.appendAssociation(".txt", "txtfile");
  log.appendRegistryKey("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mio Editor\\");
  log.close();
  EXPECT_FALSE(log.isOpen());

  EXPECT_EQ(fs.readFile(logPath),
            "dC:\\Programmi\\Mio Editor\\\r\n"
            "fC:\\Programmi\\Mio Editor\\a, \"b\".exe\r\n"
            ".txt/txtfile\r\n"
            "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mio Editor\\\r\n");
}

TEST_F(UninstallLogWriting, ReplacesAnExistingLog) {
  {
    UninstallLog earlier;
    earlier.open(fs, logPath);
    earlier.appendFile("C:\\old\\one.exe");
    earlier.appendFile("C:\\old\\two.exe");
  }
  UninstallLog log;
  log.open(fs, logPath);
  log.appendFolder("C:\\new\\");
  log.close();
  EXPECT_EQ(fs.readFile(logPath), "dC:\\new\\\r\n");
}

TEST_F(UninstallLogWriting, ALogThatCannotBeWrittenFailsFatally) {
  UninstallLog never;
  EXPECT_THROW(never.appendFolder("C:\\x\\"), FatalFailure);

  UninstallLog failed;
  const std::string noFolder = machine->scratchFolder() + "missing\\" + UninstallLog::kFileName;
  EXPECT_THROW(failed.open(fs, noFolder), FatalFailure);
  EXPECT_FALSE(failed.isOpen());
  EXPECT_THROW(failed.appendFile("C:\\x.exe"), FatalFailure);
  EXPECT_THROW(failed.appendAssociation(".x", "y"), FatalFailure);
  EXPECT_THROW(failed.appendRegistryKey("Software\\X\\"), FatalFailure);

  UninstallLog closed;
  closed.open(fs, logPath);
  closed.close();
  EXPECT_THROW(closed.appendFolder("C:\\x\\"), FatalFailure);
  EXPECT_EQ(fs.readFile(logPath), "");
}

}  // namespace
}  // namespace vlq

namespace vlq {
namespace {

// A shortcut name with a line end would forge a record of its own (here an association that the
// uninstaller would restore): the record is refused and nothing reaches the file.
TEST_F(UninstallLogWriting, RefusesARecordHoldingALineEnd) {
  UninstallLog log;
  log.open(fs, logPath);
  EXPECT_THROW(log.appendFile("C:\\Menu\\x\r\n.txt/evil.lnk"), ConversionError);
  EXPECT_THROW(log.appendFolder("C:\\a\nb\\"), ConversionError);
  log.appendFile("C:\\ok.lnk");
  log.close();
  EXPECT_EQ(fs.readFile(logPath), "fC:\\ok.lnk\r\n");
}

}  // namespace
}  // namespace vlq
