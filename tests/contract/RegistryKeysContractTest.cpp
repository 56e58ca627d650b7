// Registry keys: opening, creating along a path, deleting, access rights, names without regard to
// case, and HKEY_CLASSES_ROOT as a view of HKEY_LOCAL_MACHINE\Software\Classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

constexpr uint32_t kCreated = 1;
constexpr uint32_t kOpened = 2;

class RegistryKeysContract : public ::testing::Test {
 protected:
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  Registry& registry_ = machine_->platform().registry;
  const std::string base_ = machine_->scratchKey();

  // Creates root\path (and the keys along it) and closes it; returns the disposition.
  uint32_t create(RegKey root, const std::string& path) {
    RegKeyHandle key(registry_);
    uint32_t disposition = 0;
    EXPECT_EQ(winerr::Success, registry_.createKey(root, path, 0, "", 0, regaccess::AllButDelete,
                                                   key.out(), &disposition))
        << path;
    return disposition;
  }

  uint32_t open(RegKey root, const std::string& path, uint32_t access = regaccess::Read) {
    RegKeyHandle key(registry_);
    return registry_.openKey(root, path, 0, access, key.out());
  }
};

// A failed open or creation leaves the null key, whatever the variable held before.
TEST_F(RegistryKeysContract, AFailedOpenOrCreationLeavesTheNullKey) {
  RegKey key = 0x1234;
  EXPECT_EQ(winerr::FileNotFound,
            registry_.openKey(regroot::CurrentUser, base_ + "\\Missing", 0, regaccess::Read, &key));
  EXPECT_EQ(0u, key);
  key = 0x1234;
  EXPECT_EQ(winerr::BadPathname,
            registry_.openKey(regroot::CurrentUser, "\\Software", 0, regaccess::Read, &key));
  EXPECT_EQ(0u, key);
  key = 0x1234;
  EXPECT_EQ(winerr::BadPathname, registry_.createKey(regroot::CurrentUser, "\\" + base_, 0, "", 0,
                                                     regaccess::AllButDelete, &key, nullptr));
  EXPECT_EQ(0u, key);
}

// A key handle given another key closes the one it held, and holds none after a failed open.
TEST_F(RegistryKeysContract, AKeyHandleClosesItsKeyBeforeReceivingAnother) {
  create(regroot::CurrentUser, base_);
  RegKeyHandle key(registry_);
  ASSERT_EQ(winerr::Success,
            registry_.openKey(regroot::CurrentUser, base_, 0, regaccess::Read, key.out()));
  const RegKey first = key.get();
  ASSERT_NE(0u, first);
  EXPECT_EQ(winerr::FileNotFound, registry_.openKey(regroot::CurrentUser, base_ + "\\Missing", 0,
                                                    regaccess::Read, key.out()));
  EXPECT_EQ(0u, key.get());
  EXPECT_EQ(winerr::InvalidHandle, registry_.closeKey(first));
}

TEST_F(RegistryKeysContract, CreateKeyMakesEveryMissingKeyAlongThePath) {
  EXPECT_EQ(winerr::FileNotFound, open(regroot::CurrentUser, base_));
  EXPECT_EQ(kCreated, create(regroot::CurrentUser, base_ + "\\One\\Two\\Three"));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_ + "\\One\\Two"));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_ + "\\One\\Two\\Three"));
  EXPECT_EQ(kOpened, create(regroot::CurrentUser, base_ + "\\One\\Two\\Three"));
  EXPECT_EQ(kOpened, create(regroot::CurrentUser, base_ + "\\One"));
}

TEST_F(RegistryKeysContract, KeyNamesAreMatchedWithoutRegardToCase) {
  create(regroot::CurrentUser, base_ + "\\MixedCase\\Sub");
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_ + "\\MIXEDCASE\\sub"));
  EXPECT_EQ(kOpened, create(regroot::CurrentUser, base_ + "\\mixedcase\\SUB"));
}

TEST_F(RegistryKeysContract, APathWithATrailingBackslashNamesTheKey) {
  EXPECT_EQ(kCreated, create(regroot::CurrentUser, base_ + "\\Trailing\\"));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_ + "\\Trailing\\"));
  EXPECT_EQ(kOpened, create(regroot::CurrentUser, base_ + "\\Trailing"));
}

TEST_F(RegistryKeysContract, APathWithALeadingBackslashIsABadPathname) {
  create(regroot::CurrentUser, base_);
  EXPECT_EQ(winerr::BadPathname, open(regroot::CurrentUser, "\\" + base_));
  RegKeyHandle key(registry_);
  EXPECT_EQ(winerr::BadPathname,
            registry_.createKey(regroot::CurrentUser, "\\" + base_ + "\\New", 0, "", 0,
                                regaccess::AllButDelete, key.out(), nullptr));
  EXPECT_EQ(winerr::FileNotFound, open(regroot::CurrentUser, base_ + "\\New"));
}

// A key deleted while a handle to it is open: the handle stays valid to close, but writes fail.
TEST_F(RegistryKeysContract, AKeyDeletedWhileOpenRefusesWrites) {
  RegKeyHandle key(registry_);
  ASSERT_EQ(winerr::Success, registry_.createKey(regroot::CurrentUser, base_, 0, "", 0,
                                                 regaccess::AllButDelete, key.out(), nullptr));
  EXPECT_EQ(winerr::Success, registry_.deleteKey(regroot::CurrentUser, base_));
  EXPECT_EQ(winerr::KeyDeleted, registry_.setValue(key.get(), "V", 0, regtype::Sz, textData("x")));
  EXPECT_EQ(winerr::Success, key.close());
  EXPECT_EQ(winerr::FileNotFound, open(regroot::CurrentUser, base_));
}

// The sub-keys one level down, by index, in case-blind order and with the case they were given;
// NoMoreItems past the last. Listing needs KEY_ENUMERATE_SUB_KEYS.
TEST_F(RegistryKeysContract, EnumKeyNamesTheSubKeysByIndex) {
  for (const char* name : {"\\Beta", "\\alpha", "\\Gamma\\Sotto"})
    create(regroot::CurrentUser, base_ + name);
  RegKeyHandle key(registry_);
  ASSERT_EQ(winerr::Success,
            registry_.openKey(regroot::CurrentUser, base_, 0, regaccess::Read, key.out()));
  std::vector<std::string> names;
  std::string name;
  uint32_t index = 0;
  for (; registry_.enumKey(key.get(), index, &name) == winerr::Success; ++index)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
  EXPECT_EQ(winerr::NoMoreItems, registry_.enumKey(key.get(), index, &name));
  EXPECT_EQ(SubKeyNames(registry_, regroot::CurrentUser, base_), names);
  EXPECT_TRUE(SubKeyNames(registry_, regroot::CurrentUser, base_ + "\\Missing").empty());

  ASSERT_EQ(winerr::Success,
            registry_.openKey(regroot::CurrentUser, base_, 0, regaccess::QueryValue, key.out()));
  EXPECT_EQ(winerr::AccessDenied, registry_.enumKey(key.get(), 0, &name));
}

TEST_F(RegistryKeysContract, DeleteKeyRemovesAKeyWithoutSubKeys) {
  create(regroot::CurrentUser, base_ + "\\Leaf");
  EXPECT_EQ(winerr::Success, registry_.deleteKey(regroot::CurrentUser, base_ + "\\Leaf"));
  EXPECT_EQ(winerr::FileNotFound, open(regroot::CurrentUser, base_ + "\\Leaf"));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_));
}

// The uninstaller deletes its uninstall entry by a path ending in a backslash.
TEST_F(RegistryKeysContract, DeleteKeyTakesAPathWithATrailingBackslash) {
  create(regroot::CurrentUser, base_ + "\\Entry");
  EXPECT_EQ(winerr::Success, registry_.deleteKey(regroot::CurrentUser, base_ + "\\entry\\"));
  EXPECT_EQ(winerr::FileNotFound, open(regroot::CurrentUser, base_ + "\\Entry"));
}

// The platform deletes no key that still has sub-keys: nothing of the tree goes.
TEST_F(RegistryKeysContract, DeleteKeyRefusesAKeyWithSubKeys) {
  create(regroot::CurrentUser, base_ + "\\Parent\\Child");
  EXPECT_EQ(winerr::AccessDenied, registry_.deleteKey(regroot::CurrentUser, base_ + "\\Parent"));
  EXPECT_EQ(winerr::Success, open(regroot::CurrentUser, base_ + "\\Parent\\Child"));
}

TEST_F(RegistryKeysContract, DeleteKeyOfAMissingKeyFailsWithFileNotFound) {
  EXPECT_EQ(winerr::FileNotFound, registry_.deleteKey(regroot::CurrentUser, base_));
  EXPECT_EQ(winerr::FileNotFound, registry_.deleteKey(regroot::CurrentUser, base_ + "\\A\\B"));
}

// An empty path names the root itself, which has sub-keys: nothing is deleted.
TEST_F(RegistryKeysContract, DeleteKeyWithAnEmptyPathDeletesNothing) {
  EXPECT_EQ(winerr::AccessDenied, registry_.deleteKey(regroot::LocalMachine, ""));
  EXPECT_EQ(winerr::Success, open(regroot::LocalMachine, "Software"));
}

TEST_F(RegistryKeysContract, SetValueOnAKeyOpenedForReadingIsDenied) {
  create(regroot::CurrentUser, base_);
  RegKeyHandle key(registry_);
  ASSERT_EQ(winerr::Success,
            registry_.openKey(regroot::CurrentUser, base_, 0, regaccess::Read, key.out()));
  EXPECT_EQ(winerr::AccessDenied,
            registry_.setValue(key.get(), "V", 0, regtype::Sz, textData("x")));
  uint32_t size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry_.queryValue(key.get(), "V", nullptr, {}, &size));
}

// What a program does after an open that failed: it writes to and closes the null key.
TEST_F(RegistryKeysContract, TheNullKeyIsAnInvalidHandle) {
  EXPECT_EQ(winerr::InvalidHandle, registry_.setValue(0, "V", 0, regtype::Sz, textData("x")));
  EXPECT_EQ(winerr::InvalidHandle, registry_.closeKey(0));
}

TEST_F(RegistryKeysContract, ClassesRootIsTheClassesKeyOfTheLocalMachine) {
  RegKeyHandle key(registry_);
  ASSERT_EQ(winerr::Success, registry_.createKey(regroot::ClassesRoot, base_ + "\\.vlqtest", 0, "",
                                                 0, regaccess::AllButDelete, key.out(), nullptr));
  ASSERT_EQ(winerr::Success,
            registry_.setValue(key.get(), "", 0, regtype::Sz, textData("vlqfile")));
  key.close();

  RegKeyHandle machineKey(registry_);
  ASSERT_EQ(winerr::Success,
            registry_.openKey(regroot::LocalMachine, "SOFTWARE\\Classes\\" + base_ + "\\.VLQTEST",
                              0, regaccess::Read, machineKey.out()));
  std::vector<uint8_t> read(16);
  uint32_t size = 0;
  uint32_t type = 0;
  ASSERT_EQ(winerr::Success, registry_.queryValue(machineKey.get(), "", &type, read, &size));
  EXPECT_EQ(regtype::Sz, type);
  read.resize(size);
  EXPECT_EQ(textData("vlqfile"), read);

  // And the other way: a key made there is seen and deleted through HKEY_CLASSES_ROOT.
  create(regroot::LocalMachine, "Software\\Classes\\" + base_ + "\\VLQFile");
  EXPECT_EQ(winerr::Success, open(regroot::ClassesRoot, base_ + "\\vlqfile"));
  EXPECT_EQ(winerr::Success, registry_.deleteKey(regroot::ClassesRoot, base_ + "\\VLQFile"));
  EXPECT_EQ(winerr::FileNotFound,
            open(regroot::LocalMachine, "Software\\Classes\\" + base_ + "\\VLQFile"));
}

}  // namespace
}  // namespace vlq::test
