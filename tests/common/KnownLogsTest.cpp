// The machine's list of the logs its installs wrote: a log is known by any name of its file, and
// paths compare as Windows names one file, on each backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ErrorModes.h"
#include "common/KnownLogs.h"
#include "platform/Ansi.h"
#include "support/TestMachine.h"

namespace vlq {
namespace {

class KnownLogs : public testing::Test {
 protected:
  void SetUp() override {
    files.createFolder(folder + "Lunga Cartella\\");
    auto log = files.createTextFile(log_);
    log->writeLine("dx");
  }

  std::unique_ptr<test::TestMachine> machine = test::newTestMachine();
  Platform& platform = machine->platform();
  FileSystem& files = platform.fileSystem;
  std::string folder = machine->scratchFolder();
  std::string log_ = folder + "Lunga Cartella\\UnInstall.VLQUninstall";
};

TEST_F(KnownLogs, PathsOfOneFileCompareEqual) {
  const std::string expected = comparablePath(files, log_);
  EXPECT_EQ(expected, lowerAnsi(expected));
  std::string doubled = log_;
  doubled.insert(doubled.rfind('\\'), "\\.\\");
  std::string slashed = log_;
  slashed[slashed.rfind('\\')] = '/';
  for (const std::string& name : {doubled, slashed, lowerAnsi(log_)})
    EXPECT_EQ(expected, comparablePath(files, name)) << name;
  // The short form of a level names the same file.
  if (skipStep([&] { files.longPathName(folder + "LUNGAC~1\\"); })) {
    EXPECT_EQ(expected, comparablePath(files, folder + "LUNGAC~1\\UnInstall.VLQUninstall"));
  }
  // A folder keeps its final backslash; what does not exist follows as written.
  EXPECT_EQ(comparablePath(files, folder) + "lunga cartella\\",
            comparablePath(files, folder + "Lunga Cartella\\\\"));
  EXPECT_EQ(comparablePath(files, folder) + "manca\\log",
            comparablePath(files, folder + "Manca\\.\\Log"));
  EXPECT_NE(expected, comparablePath(files, folder + "UnInstall.VLQUninstall"));
}

TEST_F(KnownLogs, ALogRememberedIsKnownByAnyNameUntilForgotten) {
  EXPECT_FALSE(isKnownLog(platform, log_));
  rememberLog(platform, log_);
  EXPECT_TRUE(isKnownLog(platform, log_));
  EXPECT_TRUE(isKnownLog(platform, lowerAnsi(folder) + "lunga cartella\\\\uninstall.vlquninstall"));
  EXPECT_FALSE(isKnownLog(platform, folder + "UnInstall.VLQUninstall"));
  forgetLog(platform, log_);
  EXPECT_FALSE(isKnownLog(platform, log_));
  forgetLog(platform, log_);  // a log the list does not name: nothing happens
}

}  // namespace
}  // namespace vlq
