// Folder creation and removal, copying, deleting and reading files: what succeeds, and the error
// number of each failure the programs meet.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

// A scratch folder holding:
//   Full\inside.txt   a folder that is not empty
//   plain.txt         "plain" CR LF
//   readonly.txt      a read-only file
//   open.log          a file held open by a text writer
class FileOperationsContract : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.createFolder(dir_ + "Full");
    writeLines(fs_, dir_ + "Full\\inside.txt", {"inside"});
    writeLines(fs_, dir_ + "plain.txt", {"plain"});
    writeLines(fs_, dir_ + "readonly.txt", {"readonly"});
    fs_.setAttributes(dir_ + "readonly.txt", fileattr::ReadOnly);
    openLog_ = fs_.createTextFile(dir_ + "open.log");
  }

  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
  std::unique_ptr<TextFileWriter> openLog_;
};

struct FailureCase {
  const char* name;
  std::function<void(FileSystem&, const std::string& dir)> operation;
  uint32_t code;
  bool writesToReadOnly = false;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class FailingFileOperation : public FileOperationsContract,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailingFileOperation, ThrowsTheWindowsErrorNumber) {
  const FailureCase& c = GetParam();
  if (c.writesToReadOnly && readOnlyIgnoredForWriting())
    GTEST_SKIP() << "Wine run by the superuser writes through read-only files";
  EXPECT_PLATFORM_ERROR(c.code, c.operation(fs_, dir_));
}

using FS = FileSystem;
using D = const std::string&;

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingFileOperation,
    ::testing::Values(
        FailureCase{"CreateExistingFolder", [](FS& fs, D d) { fs.createFolder(d + "Full"); },
                    winerr::AlreadyExists},
        FailureCase{"CreateExistingFolderOtherCase",
                    [](FS& fs, D d) { fs.createFolder(d + "FULL\\"); }, winerr::AlreadyExists},
        FailureCase{"CreateFolderOverAFile", [](FS& fs, D d) { fs.createFolder(d + "plain.txt"); },
                    winerr::AlreadyExists},
        FailureCase{"CreateFolderInMissingParent",
                    [](FS& fs, D d) { fs.createFolder(d + "Missing\\New\\"); },
                    winerr::PathNotFound},
        FailureCase{"CreateFolderWithInvalidName", [](FS& fs, D d) { fs.createFolder(d + "a|b"); },
                    winerr::InvalidName},
        FailureCase{"RemoveFolderNotEmpty", [](FS& fs, D d) { fs.removeFolder(d + "Full\\"); },
                    winerr::DirNotEmpty},
        FailureCase{"RemoveMissingFolder", [](FS& fs, D d) { fs.removeFolder(d + "Missing\\"); },
                    winerr::FileNotFound},
        FailureCase{"RemoveEmptyPath", [](FS& fs, D) { fs.removeFolder(""); }, winerr::InvalidName},
        FailureCase{"CopyMissingSource",
                    [](FS& fs, D d) { fs.copyFile(d + "missing.txt", d + "copy.txt"); },
                    winerr::FileNotFound},
        FailureCase{"CopyIntoMissingFolder",
                    [](FS& fs, D d) { fs.copyFile(d + "plain.txt", d + "Missing\\copy.txt"); },
                    winerr::PathNotFound},
        FailureCase{"CopyOverAFolder",
                    [](FS& fs, D d) { fs.copyFile(d + "plain.txt", d + "Full"); },
                    winerr::AccessDenied},
        FailureCase{"CopyOverAFileInUse",
                    [](FS& fs, D d) { fs.copyFile(d + "plain.txt", d + "open.log"); },
                    winerr::SharingViolation},
        FailureCase{"CopyOverReadOnlyFile",
                    [](FS& fs, D d) { fs.copyFile(d + "plain.txt", d + "readonly.txt"); },
                    winerr::AccessDenied, true},
        FailureCase{"DeleteReadOnlyFile", [](FS& fs, D d) { fs.deleteFile(d + "readonly.txt"); },
                    winerr::AccessDenied},
        FailureCase{"DeleteMissingFile", [](FS& fs, D d) { fs.deleteFile(d + "missing.txt"); },
                    winerr::FileNotFound},
        FailureCase{"DeleteInMissingFolder",
                    [](FS& fs, D d) { fs.deleteFile(d + "Missing\\x.txt"); }, winerr::PathNotFound},
        FailureCase{"DeleteAFolder", [](FS& fs, D d) { fs.deleteFile(d + "Full"); },
                    winerr::AccessDenied},
        FailureCase{"DeleteAFileInUse", [](FS& fs, D d) { fs.deleteFile(d + "open.log"); },
                    winerr::SharingViolation},
        FailureCase{"DeleteEmptyPath", [](FS& fs, D) { fs.deleteFile(""); }, winerr::PathNotFound},
        FailureCase{"ProbeAFolder", [](FS& fs, D d) { fs.probeRead(d + "Full"); },
                    winerr::AccessDenied},
        FailureCase{"ReadMissingFile", [](FS& fs, D d) { fs.readFile(d + "missing.txt"); },
                    winerr::FileNotFound},
        FailureCase{"CreateTextFileInMissingFolder",
                    [](FS& fs, D d) { fs.createTextFile(d + "Missing\\log.txt"); },
                    winerr::PathNotFound},
        FailureCase{"CreateTextFileOverFileInUse",
                    [](FS& fs, D d) { fs.createTextFile(d + "open.log"); },
                    winerr::SharingViolation},
        FailureCase{"CreateTextFileOverReadOnlyFile",
                    [](FS& fs, D d) { fs.createTextFile(d + "readonly.txt"); },
                    winerr::AccessDenied, true}),
    CaseName());

TEST_F(FileOperationsContract, CreateFolderMakesOneLevelWithOrWithoutTrailingBackslash) {
  fs_.createFolder(dir_ + "One");
  fs_.createFolder(dir_ + "One\\Two\\");
  EXPECT_EQ(fileattr::Directory, fs_.attributes(dir_ + "One\\Two") & kReadBits);
}

// The uninstaller removes its folders by paths ending in a backslash.
TEST_F(FileOperationsContract, RemoveFolderRemovesAnEmptyFolder) {
  fs_.createFolder(dir_ + "Empty");
  fs_.removeFolder(dir_ + "EMPTY\\");
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(dir_ + "Empty"));
}

TEST_F(FileOperationsContract, CopyOverAnExistingFileReplacesItAndKeepsItsName) {
  writeLines(fs_, dir_ + "Target.TXT", {"a much longer old content"});
  fs_.copyFile(dir_ + "plain.txt", dir_ + "target.txt");
  EXPECT_EQ("plain\r\n", fs_.readFile(dir_ + "Target.TXT"));
  const auto entries = fs_.findFiles(dir_ + "target.*");
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("Target.TXT", entries[0].name);
}

// A replacement is written beside its target first, as kReplacementCopyName: one that a kill left
// there (read-only, even) goes with the next replacement in that folder, which leaves none.
TEST_F(FileOperationsContract, ACopyThatAKillLeftBesideATargetGoesWithTheNextCopy) {
  const std::string left = dir_ + kReplacementCopyName;
  writeLines(fs_, dir_ + "target.txt", {"old"});
  writeLines(fs_, left, {"half"});
  fs_.setAttributes(left, fileattr::ReadOnly);
  fs_.copyFile(dir_ + "plain.txt", dir_ + "target.txt");
  EXPECT_EQ("plain\r\n", fs_.readFile(dir_ + "target.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(left));
}

TEST_F(FileOperationsContract, ACopyOfAReadOnlyFileIsReadOnly) {
  fs_.copyFile(dir_ + "readonly.txt", dir_ + "copy.txt");
  EXPECT_EQ("readonly\r\n", fs_.readFile(dir_ + "copy.txt"));
  EXPECT_EQ(fileattr::ReadOnly, fs_.attributes(dir_ + "copy.txt") & kReadBits);
}

// The installer's copies: told by its probe whether the target is there, and left writable, the
// source's other attributes kept, whether the copy is new or replaces a file.
TEST_F(FileOperationsContract, AWritableCopyDropsOnlyTheReadOnlyBit) {
  fs_.setAttributes(dir_ + "readonly.txt", fileattr::ReadOnly | fileattr::Hidden);
  writeLines(fs_, dir_ + "old.txt", {"old"});
  for (const auto& [target, exists] : {std::pair{"new.txt", false}, {"old.txt", true}}) {
    SCOPED_TRACE(target);
    fs_.copyFile(dir_ + "readonly.txt", dir_ + target, {.targetExists = exists, .writable = true});
    EXPECT_EQ("readonly\r\n", fs_.readFile(dir_ + target));
    EXPECT_EQ(fileattr::Hidden, fs_.attributes(dir_ + target) & kReadBits);
  }
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(dir_ + kReplacementCopyName));
}

// A copy that fails leaves its target as it was: no file where there was none, the old content
// where there was one. A target that the caller's probe found absent is never replaced: one that
// came since fails the copy.
TEST_F(FileOperationsContract, AFailedCopyLeavesItsTargetAsItWas) {
  writeLines(fs_, dir_ + "old.txt", {"old"});
  struct Failure {
    const char* source;
    const char* target;
    std::optional<bool> targetExists;
    uint32_t code;
  };
  for (const Failure& f : {Failure{"missing.txt", "new.txt", false, winerr::FileNotFound},
                           Failure{"missing.txt", "old.txt", true, winerr::FileNotFound},
                           Failure{"plain.txt", "old.txt", false, winerr::FileExists},
                           Failure{"plain.txt", "open.log", true, winerr::SharingViolation}}) {
    SCOPED_TRACE(std::string(f.source) + " -> " + f.target);
    EXPECT_PLATFORM_ERROR(f.code, fs_.copyFile(dir_ + f.source, dir_ + f.target,
                                               {.targetExists = f.targetExists, .writable = true}));
  }
  EXPECT_FALSE(fs_.probeRead(dir_ + "new.txt"));
  EXPECT_EQ("old\r\n", fs_.readFile(dir_ + "old.txt"));
  EXPECT_EQ("", fs_.readFile(dir_ + "open.log"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(dir_ + kReplacementCopyName));
}

// A copy placed whole is written beside its target and then takes the name, a new target's too:
// the name never holds a part of it, a copy that a kill left beside goes first, and a target that
// came since the caller found it absent is not replaced.
TEST_F(FileOperationsContract, ACopyPlacedWholeTakesItsNameOnlyWhole) {
  const std::string left = dir_ + kReplacementCopyName;
  writeLines(fs_, left, {"half"});
  writeLines(fs_, dir_ + "old.txt", {"old"});
  for (const auto& [target, exists] : {std::pair{"new.txt", std::optional<bool>(false)},
                                       {"Perch\xe9.txt", std::nullopt},
                                       {"old.txt", true}}) {
    SCOPED_TRACE(target);
    fs_.copyFile(dir_ + "plain.txt", dir_ + target,
                 {.targetExists = exists, .writable = true, .placeWhole = true});
    EXPECT_EQ("plain\r\n", fs_.readFile(dir_ + target));
    EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(left));
  }
  writeLines(fs_, dir_ + "came.txt", {"came"});
  EXPECT_PLATFORM_ERROR(winerr::FileExists,
                        fs_.copyFile(dir_ + "plain.txt", dir_ + "came.txt",
                                     {.targetExists = false, .placeWhole = true}));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound,
                        fs_.copyFile(dir_ + "missing.txt", dir_ + "none.txt",
                                     {.targetExists = false, .placeWhole = true}));
  EXPECT_EQ("came\r\n", fs_.readFile(dir_ + "came.txt"));
  EXPECT_FALSE(fs_.probeRead(dir_ + "none.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(left));
}

// A copy of kLongCopyBytes or more tells so once, before it writes, so that its caller can show
// what it holds back; a shorter one does not.
TEST_F(FileOperationsContract, ALongCopyTellsSoBeforeItWrites) {
  // A line and its CR LF: sources of kLongCopyBytes and of one byte less.
  writeLines(fs_, dir_ + "long.txt", {std::string(kLongCopyBytes - 2, 'x')});
  writeLines(fs_, dir_ + "short.txt", {std::string(kLongCopyBytes - 3, 'x')});
  writeLines(fs_, dir_ + "old.txt", {"old"});
  for (const auto& [source, target, exists, told] : {std::tuple{"long.txt", "new.txt", false, 1},
                                                     {"long.txt", "old.txt", true, 1},
                                                     {"short.txt", "other.txt", false, 0}}) {
    SCOPED_TRACE(std::string(source) + " -> " + target);
    int calls = 0;
    // The length it copied, which the program's entry adds up.
    EXPECT_EQ(fs_.copyFile(
                  dir_ + source, dir_ + target,
                  {.targetExists = exists, .writable = true, .beforeLongCopy = [&] { ++calls; }}),
              fs_.fileLength(dir_ + source));
    EXPECT_EQ(calls, told);
    EXPECT_EQ(fs_.readFile(dir_ + source), fs_.readFile(dir_ + target));
  }
}

// Copies of sources listed to be read ahead are the copies without the list: the same bytes, time
// and attributes, a long source whole (and told), a missing one failing at its copy. A copy of a
// later source drops those before it, which are then copied as any other, and so is a source the
// list does not name.
TEST_F(FileOperationsContract, CopiesOfSourcesReadAheadAreTheCopiesWithout) {
  writeLines(fs_, dir_ + "long.txt", {std::string(kLongCopyBytes, 'x')});
  writeLines(fs_, dir_ + "other.txt", {"other"});
  fs_.setAttributes(dir_ + "plain.txt", fileattr::Hidden);
  fs_.createFolder(dir_ + "Copies");
  std::vector<std::string> listed;
  for (const char* name :
       {"plain.txt", "long.txt", "missing.txt", "readonly.txt", "Full\\inside.txt"})
    listed.push_back(dir_ + name);
  fs_.readAhead(listed);
  int told = 0;
  const auto copy = [&](const std::string& name) {
    return fs_.copyFile(
        dir_ + name, dir_ + "Copies\\" + name.substr(name.rfind('\\') + 1),
        {.targetExists = false, .writable = true, .beforeLongCopy = [&] { ++told; }});
  };
  EXPECT_EQ(copy("plain.txt"), fs_.fileLength(dir_ + "plain.txt"));
  EXPECT_EQ(copy("long.txt"), fs_.fileLength(dir_ + "long.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, copy("missing.txt"));
  copy("Full\\inside.txt");  // drops readonly.txt
  copy("readonly.txt");
  copy("other.txt");
  fs_.readAhead({});
  EXPECT_EQ(told, 1);
  for (const char* name :
       {"plain.txt", "long.txt", "Full\\inside.txt", "readonly.txt", "other.txt"}) {
    SCOPED_TRACE(name);
    const std::string source = dir_ + name;
    const std::string target = dir_ + "Copies\\" + source.substr(source.rfind('\\') + 1);
    EXPECT_EQ(fs_.readFile(source), fs_.readFile(target));
    EXPECT_EQ(fs_.lastWriteTime(source), fs_.lastWriteTime(target));
    EXPECT_EQ(fs_.attributes(source) & kReadBits & ~fileattr::ReadOnly,
              fs_.attributes(target) & kReadBits);
  }
  EXPECT_FALSE(fs_.probeRead(dir_ + "Copies\\missing.txt"));
}

// An installed file shows the packaged file's time of last change, not the time of the copy.
TEST_F(FileOperationsContract, ACopyKeepsTheSourcesTimeAndAttributes) {
  fs_.setAttributes(dir_ + "plain.txt", fileattr::Hidden | fileattr::System);
  const LocalTime written = fs_.lastWriteTime(dir_ + "plain.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // the copy is a second later
  fs_.copyFile(dir_ + "plain.txt", dir_ + "copy.txt");
  EXPECT_EQ(written, fs_.lastWriteTime(dir_ + "copy.txt"));
  EXPECT_EQ(fileattr::Hidden | fileattr::System, fs_.attributes(dir_ + "copy.txt") & kReadBits);
}

// A file that is not there is an answer of the probe, not a failure.
// A move gives a file another name in one step, over a file of that name; the moved file keeps its
// bytes, and nothing is left under the old name. A read-only target is not replaced.
TEST_F(FileOperationsContract, MoveFileReplacesAnExistingFileInOneStep) {
  writeLines(fs_, dir_ + "nuovo.txt", {"nuovo"});
  writeLines(fs_, dir_ + "Vecchio.TXT", {"a much longer old content"});
  fs_.moveFile(dir_ + "nuovo.txt", dir_ + "vecchio.txt");
  EXPECT_EQ(fs_.readFile(dir_ + "Vecchio.txt"), "nuovo\r\n");
  EXPECT_FALSE(fs_.probeRead(dir_ + "nuovo.txt"));
  fs_.moveFile(dir_ + "vecchio.txt", dir_ + "Full\\altro.txt");
  EXPECT_EQ(fs_.readFile(dir_ + "Full\\altro.txt"), "nuovo\r\n");
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.moveFile(dir_ + "mancante.txt", dir_ + "x.txt"));
  if (readOnlyIgnoredForWriting())
    GTEST_SKIP() << "Wine run by the superuser writes through read-only files";
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied,
                        fs_.moveFile(dir_ + "plain.txt", dir_ + "readonly.txt"));
  EXPECT_EQ(fs_.readFile(dir_ + "readonly.txt"), "readonly\r\n");
}

// Files and folders of the machine are no links, and where nothing is there is no link either.
// (Links themselves are met by the uninstaller's runs, on a real link of each machine.)
TEST_F(FileOperationsContract, IsLinkAnswersFalseForFilesFoldersAndNothing) {
  for (const std::string& path :
       {dir_ + "plain.txt", dir_ + "Full", dir_ + "Full\\", dir_ + "FULL\\inside.txt",
        dir_ + "mancante.txt", dir_ + "Mancante\\dentro.txt", dir_.substr(0, 3)})
    EXPECT_FALSE(fs_.isLink(path)) << path;
}

TEST_F(FileOperationsContract, ProbeReadAnswersFalseForWhatIsNotThere) {
  EXPECT_FALSE(fs_.probeRead(dir_ + "missing.txt"));
  EXPECT_FALSE(fs_.probeRead(dir_ + "Missing\\x.txt"));
}

TEST_F(FileOperationsContract, DeleteFileRemovesAHiddenSystemFile) {
  fs_.setAttributes(dir_ + "plain.txt", fileattr::Hidden | fileattr::System);
  fs_.deleteFile(dir_ + "PLAIN.TXT");
  EXPECT_FALSE(fs_.probeRead(dir_ + "plain.txt"));
}

TEST_F(FileOperationsContract, FileNamesAreMatchedWithoutRegardToCase) {
  writeLines(fs_, dir_ + "Nome.TXT", {"caso"});
  EXPECT_TRUE(fs_.probeRead(dir_ + "nome.txt"));
  EXPECT_EQ("caso\r\n", fs_.readFile(dir_ + "NOME.txt"));
  EXPECT_EQ(6u, fs_.fileLength(dir_ + "nOmE.tXt"));
  EXPECT_TRUE(fs_.probeRead(dir_ + "full\\INSIDE.TXT"));
}

struct PathCase {
  const char* name;
  std::string (*path)(const std::string& dir);
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class PathToTheFolderFull : public FileOperationsContract,
                            public ::testing::WithParamInterface<PathCase> {};

// Windows resolves "." and "..", never climbs above a drive's root, ignores doubled backslashes
// and drops the dots and blanks that end the last name of a path.
TEST_P(PathToTheFolderFull, NamesTheSameFolder) {
  fs_.setAttributes(dir_ + "Full", fileattr::Directory | fileattr::Hidden);
  const std::string path = GetParam().path(dir_);
  EXPECT_EQ(fileattr::Directory | fileattr::Hidden, fs_.attributes(path) & kReadBits) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, PathToTheFolderFull,
    ::testing::Values(PathCase{"TrailingBackslash", [](D d) { return d + "Full\\"; }},
                      PathCase{"DotComponent", [](D d) { return d + ".\\Full\\."; }},
                      PathCase{"DotDotComponent", [](D d) { return d + "Full\\..\\Full"; }},
                      PathCase{
                          "DotDotAboveTheRoot",
                          [](D d) { return d.substr(0, 3) + "..\\..\\" + d.substr(3) + "Full"; }},
                      PathCase{"DoubledBackslash", [](D d) { return d + "\\Full"; }},
                      PathCase{"TrailingDotsAndBlanks", [](D d) { return d + "Full. ."; }},
                      PathCase{"OtherCase", [](D d) { return d + "fULL"; }}),
    CaseName());

TEST_F(FileOperationsContract, ANewNameLosesItsTrailingDotsAndBlanks) {
  fs_.createFolder(dir_ + "Nuova. ");
  writeLines(fs_, dir_ + "Nuova\\nota.txt. ", {"n"});
  const auto entries = fs_.findFiles(dir_ + "Nuova\\*.*");
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("nota.txt", entries[2].name);
  const auto folder = fs_.findFiles(dir_ + "nuova");
  ASSERT_EQ(1u, folder.size());
  EXPECT_EQ("Nuova", folder[0].name);
}

// Names are code-page text: their bytes come back as written, and the case of an accented letter
// does not count either.
TEST_F(FileOperationsContract, NamesWithCodePageLettersKeepTheirBytes) {
  fs_.createFolder(dir_ + "Perché"_ansi);
  writeLines(fs_, dir_ + "Perché\\Città.txt"_ansi, {"è"_ansi});
  EXPECT_EQ("è\r\n"_ansi, fs_.readFile(dir_ + "PERCHÉ\\CITTÀ.TXT"_ansi));
  const auto entries = fs_.findFiles(dir_ + "perché\\*.txt"_ansi);
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("Città.txt"_ansi, entries[0].name);
}

TEST_F(FileOperationsContract, ReadFileGivesEveryByte) {
  const std::string bytes = std::string("a\0b\xE0\xFF", 5);
  writeLines(fs_, dir_ + "bytes.bin", {bytes, ""});
  EXPECT_EQ(bytes + "\r\n\r\n", fs_.readFile(dir_ + "bytes.bin"));
  EXPECT_EQ(9u, fs_.fileLength(dir_ + "bytes.bin"));
}

// A file open for reading shares writing: reading the log being written does not fail.
TEST_F(FileOperationsContract, AFileBeingWrittenCanBeRead) {
  openLog_->writeLine("d" + dir_);
  EXPECT_TRUE(fs_.probeRead(dir_ + "open.log"));
  EXPECT_EQ("d" + dir_ + "\r\n", fs_.readFile(dir_ + "open.log"));
}

}  // namespace
}  // namespace vlq::test
