// The sandbox's registry: advapi32's result codes where Windows' (Wine's) behaviour is subtle, and
// the registry file that every change is written to.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/SandboxTestSupport.h"
#include "platform/WinError.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxRegistry.h"

namespace vlq::sandbox::test {
namespace {

constexpr const char* kBase = "Software\\VLQ";

class SandboxRegistry : public MachineTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(0u, registry().createKey(regroot::CurrentUser, kBase, 0, "", 0,
                                       regaccess::AllButDelete, key_.out(), nullptr));
  }
  uint32_t setText(RegKey key, const std::string& name, const std::string& text) {
    return registry().setValue(key, name, 0, regtype::Sz, textData(text));
  }
  // The registry as the file on the host holds it now.
  RegistryTree savedTree() {
    RegistryTree tree;
    RegFile::read(readHostFile(machineFolder() / "registry.reg"), tree);
    return tree;
  }

  RegKeyHandle key_{registry()};
};

struct CodeCase {
  const char* name;
  std::function<uint32_t(Registry&, RegKey base)> call;
  uint32_t code;
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

class RegistryCode : public SandboxRegistry, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(RegistryCode, IsAdvapi32s) {
  EXPECT_EQ(GetParam().code, GetParam().call(registry(), key_.get()));
}

using R = Registry;
constexpr auto HKCU = regroot::CurrentUser;
constexpr auto HKCR = regroot::ClassesRoot;

uint32_t open(R& r, RegKey root, const std::string& path, uint32_t access = regaccess::Read) {
  RegKeyHandle key(r);
  return r.openKey(root, path, 0, access, key.out());
}

uint32_t create(R& r, RegKey root, const std::string& path, uint32_t reserved = 0) {
  RegKeyHandle key(r);
  return r.createKey(root, path, reserved, "", 0, regaccess::AllButDelete, key.out(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RegistryCode,
    ::testing::Values(
        CodeCase{"LeadingBackslashOpen", [](R& r, RegKey) { return open(r, HKCU, "\\Software"); },
                 winerr::BadPathname},
        CodeCase{"LeadingBackslashCreate",
                 [](R& r, RegKey) { return create(r, HKCU, "\\Software\\X"); },
                 winerr::BadPathname},
        CodeCase{"LeadingBackslashDelete",
                 [](R& r, RegKey) { return r.deleteKey(HKCU, "\\Software\\VLQ"); },
                 winerr::BadPathname},
        CodeCase{"ClassesRootOpenDropsALeadingBackslash",
                 [](R& r, RegKey) {
                   create(r, HKCR, ".vlq");
                   return open(r, HKCR, "\\.vlq");
                 },
                 winerr::Success},
        CodeCase{"EmptyComponentsAreSkipped",
                 [](R& r, RegKey) { return open(r, HKCU, "Software\\\\VLQ\\\\"); },
                 winerr::Success},
        CodeCase{"PathLongerThan260",
                 [](R& r, RegKey b) { return open(r, b, std::string(261, 'a')); },
                 winerr::MoreData},
        CodeCase{"NameLongerThan256",
                 [](R& r, RegKey b) { return create(r, b, "a\\" + std::string(257, 'b')); },
                 winerr::InvalidParameter},
        CodeCase{"NameOf256", [](R& r, RegKey b) { return create(r, b, std::string(256, 'b')); },
                 winerr::Success},
        CodeCase{"CreateWithReserved", [](R& r, RegKey b) { return create(r, b, "X", 1); },
                 winerr::InvalidParameter},
        CodeCase{"QueryWithAccessZero",
                 [](R& r, RegKey) {
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, 0, key.out());
                   uint32_t size = 0;
                   return r.queryValue(key.get(), "x", nullptr, {}, &size);
                 },
                 winerr::AccessDenied},
        CodeCase{"QueryWithSetValueOnly",
                 [](R& r, RegKey) {
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, regaccess::SetValue, key.out());
                   uint32_t size = 0;
                   return r.queryValue(key.get(), "x", nullptr, {}, &size);
                 },
                 winerr::AccessDenied},
        CodeCase{"SetWithGenericRead",
                 [](R& r, RegKey) {
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, 0x80000000, key.out());
                   return r.setValue(key.get(), "x", 0, regtype::Sz, textData(""));
                 },
                 winerr::AccessDenied},
        CodeCase{"CreateBelowAKeyOpenedForReading",
                 [](R& r, RegKey) {
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, regaccess::Read, key.out());
                   return create(r, key.get(), "Sotto");
                 },
                 winerr::Success},
        CodeCase{"DeleteTheRootOfClasses", [](R& r, RegKey) { return r.deleteKey(HKCR, ""); },
                 winerr::AccessDenied},
        CodeCase{"CloseTwice",
                 [](R& r, RegKey) {
                   RegKey key = 0;
                   r.openKey(HKCU, kBase, 0, regaccess::Read, &key);
                   r.closeKey(key);
                   return r.closeKey(key);
                 },
                 winerr::InvalidHandle},
        CodeCase{"ClosePredefined", [](R& r, RegKey) { return r.closeKey(regroot::LocalMachine); },
                 winerr::Success},
        CodeCase{"PerformanceDataIsNoRoot", [](R& r, RegKey) { return open(r, 0x80000004, "x"); },
                 winerr::InvalidHandle}),
    ::vlq::test::CaseName());

TEST_F(SandboxRegistry, AKeyDeletedWhileOpenIsKeyDeletedForEverythingButClosing) {
  RegKeyHandle sub(registry());
  ASSERT_EQ(0u, registry().createKey(key_.get(), "Sub", 0, "", 0, regaccess::AllButDelete,
                                     sub.out(), nullptr));
  ASSERT_EQ(0u, registry().deleteKey(sub.get(), ""));
  uint32_t size = 0;
  EXPECT_EQ(winerr::KeyDeleted, setText(sub.get(), "v", "x"));
  EXPECT_EQ(winerr::KeyDeleted, registry().queryValue(sub.get(), "v", nullptr, {}, &size));
  EXPECT_EQ(winerr::KeyDeleted, create(registry(), sub.get(), "X"));
  EXPECT_EQ(winerr::KeyDeleted, open(registry(), sub.get(), ""));
  EXPECT_EQ(winerr::Success, sub.close());
  EXPECT_EQ(winerr::FileNotFound, open(registry(), HKCU, "Software\\VLQ\\Sub"));
}

TEST_F(SandboxRegistry, HandlesAreSmallMultiplesOfFourAndARootOpenedEmptyIsItself) {
  RegKey a = 0, b = 0, root = 0;
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &a));
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &b));
  EXPECT_EQ(0u, a % 4);
  EXPECT_LT(a, 0x10000u);
  EXPECT_EQ(a + 4, b);
  registry().closeKey(a);
  RegKey c = 0;
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &c));
  EXPECT_EQ(a, c);
  ASSERT_EQ(0u, registry().openKey(HKCU, "", 0, regaccess::Read, &root));
  EXPECT_EQ(HKCU, root);
  registry().closeKey(b);
  registry().closeKey(c);
}

// A text is stored with the bytes given, nothing past them read (the API would look at the byte
// after the size); a query with room to spare gives it a NUL, as the API does.
TEST_F(SandboxRegistry, TextsAreStoredAsGivenAndGetTheirNulWhenRead) {
  const std::vector<uint8_t> withNulAfter = textData("abc");
  const std::span<const uint8_t> noNul = std::span(withNulAfter).first(3);
  ASSERT_EQ(0u, registry().setValue(key_.get(), "a", 0, regtype::Sz, noNul));
  uint32_t size = 0;
  ASSERT_EQ(0u, registry().queryValue(key_.get(), "a", nullptr, {}, &size));
  EXPECT_EQ(3u, size);

  const auto read = [&](const std::string& name) {
    std::vector<uint8_t> buffer(8, 'Q');
    EXPECT_EQ(0u, registry().queryValue(key_.get(), name, nullptr, buffer, &size));
    EXPECT_EQ(3u, size);
    return std::string(buffer.begin(), buffer.end());
  };
  ASSERT_EQ(0u, registry().setValue(key_.get(), "b", 0, regtype::ExpandSz, noNul));
  EXPECT_EQ(std::string("abc\0QQQQ", 8), read("b"));
  ASSERT_EQ(0u, registry().setValue(key_.get(), "c", 0, regtype::Binary, noNul));
  EXPECT_EQ("abcQQQQQ", read("c"));
}

TEST_F(SandboxRegistry, ABufferTooSmallIsLeftAsItWas) {
  ASSERT_EQ(0u, setText(key_.get(), "t", "hello"));
  std::vector<uint8_t> buffer(3, 'Q');
  uint32_t size = 0, type = 0;
  EXPECT_EQ(winerr::MoreData, registry().queryValue(key_.get(), "t", &type, buffer, &size));
  EXPECT_EQ(regtype::Sz, type);
  EXPECT_EQ(6u, size);
  EXPECT_EQ(std::vector<uint8_t>(3, 'Q'), buffer);
}

TEST_F(SandboxRegistry, EveryChangeIsInTheFileAtOnce) {
  ASSERT_EQ(0u, setText(key_.get(), "Città"_ansi, "Perché"_ansi));
  const auto saved = RegistryTree::find(savedTree().predefined(HKCU), kBase);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(saved->value("CITTÀ"_ansi));
  EXPECT_EQ(std::string("Perché\0"_ansi), std::string(saved->value("città"_ansi)->data.begin(),
                                                      saved->value("città"_ansi)->data.end()));

  ASSERT_EQ(0u, create(registry(), key_.get(), "Nuova\\Chiave"));
  EXPECT_TRUE(RegistryTree::find(savedTree().predefined(HKCU), "Software\\VLQ\\Nuova\\Chiave"));
  ASSERT_EQ(0u, registry().deleteKey(key_.get(), "Nuova\\Chiave"));
  EXPECT_FALSE(RegistryTree::find(savedTree().predefined(HKCU), "Software\\VLQ\\Nuova\\Chiave"));
  EXPECT_TRUE(RegistryTree::find(savedTree().predefined(HKCU), "Software\\VLQ\\Nuova"));
}

TEST_F(SandboxRegistry, TheNextRunFindsWhatThisOneWrote) {
  ASSERT_EQ(0u, setText(key_.get(), "", "predefinito"));
  ASSERT_EQ(0u, create(registry(), HKCR, ".vlq\\shell\\open"));
  key_.close();
  reopen();
  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().openKey(HKCU, "SOFTWARE\\vlq", 0, regaccess::Read, key.out()));
  std::vector<uint8_t> text(32);
  uint32_t size = 0;
  ASSERT_EQ(0u, registry().queryValue(key.get(), "", nullptr, text, &size));
  text.resize(size);
  EXPECT_EQ(textData("predefinito"), text);
  EXPECT_EQ(0u, open(registry(), regroot::LocalMachine, "Software\\Classes\\.VLQ\\Shell\\Open"));
}

}  // namespace
}  // namespace vlq::sandbox::test

namespace vlq::sandbox::test {
namespace {

// A key name with a line end cannot be written as a [key] line of the registry file: refused.
TEST_F(MachineTest, KeyNamesWithLineEndsAreRefused) {
  RegKeyHandle key(registry());
  EXPECT_EQ(winerr::InvalidParameter,
            registry().createKey(regroot::LocalMachine, "Software\\Mio\r\n[HKEY_LOCAL_MACHINE\\X]",
                                 0, "", 0, regaccess::AllButDelete, key.out(), nullptr));
  reopen();
  RegKeyHandle forged(registry());
  EXPECT_EQ(winerr::FileNotFound,
            registry().openKey(regroot::LocalMachine, "X", 0, regaccess::Read, forged.out()));
}

// A registry file that exists but cannot be read stops the machine from opening; it is never
// replaced by an empty registry.
TEST(SandboxRegistryFile, AnUnreadableFileIsNeverReplaced) {
  TemporaryFolder folder;
  const auto file = folder.path() / "registry.reg";
  std::filesystem::create_directory(file);  // exists, cannot be read as a file
  EXPECT_THROW(vlq::sandbox::SandboxRegistry registry(file), Error);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace vlq::sandbox::test
