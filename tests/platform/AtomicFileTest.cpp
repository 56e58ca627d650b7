// A file replaced atomically holds its old content or the new one, never a part of the new: not
// when the write fails half-way (a full disk, here a file size limit), not after a crash that left
// a half-written temporary file behind. Nothing else is left beside it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/SandboxTestSupport.h"
#include "platform/WinError.h"
#include "platform/sandbox/AtomicFile.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxRegistry.h"

namespace vlq::sandbox::test {
namespace {

// Lets this process write files of at most limit bytes (a write beyond fails with EFBIG).
// The names of the files in a folder.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : folderContents(folder)) names.push_back(name);
  return names;
}

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    const rlimit lowered{limit, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
};

TEST(AtomicFile, ReplacesTheContentAndLeavesNoTemporaryFile) {
  TemporaryFolder folder;
  const auto file = folder.path() / "registry.reg";
  writeHostFile(file, "old content");
  replaceFileAtomically(file, "new");
  EXPECT_EQ("new", readHostFile(file));
  EXPECT_EQ(std::vector<std::string>{"registry.reg"}, namesIn(folder.path()));
}

TEST(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
  TemporaryFolder folder;
  const auto file = folder.path() / "registry.reg";
  writeHostFile(file, "old content");
  {
    const FileSizeLimit limit(4096);
    EXPECT_THROW(replaceFileAtomically(file, std::string(10000, 'x')), Error);
  }
  EXPECT_EQ("old content", readHostFile(file));
  EXPECT_EQ(std::vector<std::string>{"registry.reg"}, namesIn(folder.path()));
}

TEST(AtomicFile, ARegistryChangeThatCannotBeSavedReportsAndKeepsTheSavedRegistry) {
  TemporaryFolder folder;
  const auto file = folder.path() / "registry.reg";
  SandboxRegistry registry(file);
  RegKeyHandle key(registry);
  ASSERT_EQ(0u, registry.createKey(regroot::CurrentUser, "Software\\VLQ", 0, "", 0,
                                   regaccess::AllButDelete, key.out(), nullptr));
  const std::string saved = readHostFile(file);
  const std::string big(20000, 'x');
  {
    const FileSizeLimit limit(8192);
    EXPECT_EQ(1016u, registry.setValue(key.get(), "Big", 0, regtype::Sz, textData(big)));
  }
  EXPECT_EQ(saved, readHostFile(file));
  RegistryTree tree;
  RegFile::read(readHostFile(file), tree, file.string());
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::CurrentUser), u"Software\\VLQ"));
}

// A change appended to the file that the disk cannot take whole: refused, the file as it was, and
// the change not made for the program either.
TEST_F(MachineTest, ARegistryChangeThatCannotBeAppendedReportsAndIsNotMade) {
  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().createKey(regroot::CurrentUser, "Software\\VLQ", 0, "", 0,
                                     regaccess::AllButDelete, key.out(), nullptr));
  const auto file = machineFolder() / "registry.reg";
  const std::string saved = readHostFile(file);
  {
    const FileSizeLimit limit(saved.size() + 100);
    EXPECT_EQ(1016u, registry().setValue(key.get(), "Lungo", 0, regtype::Sz,
                                         textData(std::string(300, 'x'))));
  }
  EXPECT_EQ(saved, readHostFile(file));
  uint32_t size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry().queryValue(key.get(), "Lungo", nullptr, {}, &size));
  ASSERT_EQ(0u, registry().setValue(key.get(), "Corto", 0, regtype::Sz, textData("y")));
  EXPECT_EQ(0, readHostFile(file).compare(0, saved.size(), saved));  // appended right after it
  EXPECT_NE(std::string::npos, utf16FileText(readHostFile(file)).find("\"Corto\"=\"y\""));
}

// What a crash during a save leaves: the old registry and a torn temporary file beside it.
TEST(AtomicFile, ATornTemporaryFileIsIgnoredAndReplaced) {
  TemporaryFolder folder;
  const auto file = folder.path() / "registry.reg";
  {
    SandboxRegistry registry(file);
    RegKeyHandle key(registry);
    ASSERT_EQ(0u, registry.createKey(regroot::CurrentUser, "Software\\VLQ", 0, "", 0,
                                     regaccess::AllButDelete, key.out(), nullptr));
  }
  const auto torn = temporaryFileFor(file);
  writeHostFile(torn, RegFile::write(RegistryTree()).substr(0, 31));
  SandboxRegistry registry(file);
  RegKeyHandle key(registry);
  ASSERT_EQ(0u, registry.openKey(regroot::CurrentUser, "Software\\VLQ", 0, regaccess::AllButDelete,
                                 key.out()));
  const uint8_t data[] = {1, 0, 0, 0};
  ASSERT_EQ(0u, registry.setValue(key.get(), "N", 0, regtype::Dword, data));
  EXPECT_FALSE(std::filesystem::exists(torn));
  EXPECT_NE(std::string::npos, utf16FileText(readHostFile(file)).find("\"N\"=dword:00000001"));
}

}  // namespace
}  // namespace vlq::sandbox::test
