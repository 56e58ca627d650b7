// The sandbox's registry: advapi32's result codes where Windows' (Wine's) behaviour is subtle, and
// the registry file that every change is written to.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox::test {
namespace {

// SetUp creates this path below HKEY_CURRENT_USER. Several tests repeat it as a literal in UTF-16
// or in registry file text, so a new spelling here has to be carried over to those.
constexpr const char* kBase = "Software\\VLQ";

// Holds one open key, key_, at kBase for the length of a test. A test that calls reopen() closes
// key_ first, because the handle belongs to the registry that reopen() replaces.
class SandboxRegistry : public MachineTest {
 protected:
  // A fatal failure here makes gtest skip the test body, so the tests can use key_ without
  // checking it again.
  void SetUp() override {
    ASSERT_EQ(0u, registry().createKey(regroot::CurrentUser, kBase, 0, "", 0,
                                       regaccess::AllButDelete, key_.out(), nullptr));
  }
  // textData appends a NUL to the text: "hello" is stored as 6 bytes. Tests that need a text
  // without its NUL build their own span and call setValue directly.
  uint32_t setText(RegKey key, const std::string& name, const std::string& text) {
    return registry().setValue(key, name, 0, regtype::Sz, textData(text));
  }
  // The registry as the file on the host holds it now.
  RegistryTree savedTree() {
    // The file is parsed afresh on every call, so a result shows the state at that moment and does
    // not follow later changes. Call it again after the next change.
    RegistryTree tree;
    RegFile::read(readHostFile(machineFolder() / "registry.reg"), tree, "registry.reg");
    return tree;
  }

  // Initialised before SetUp runs, so registry() must already work once the MachineTest base is
  // constructed. As a member of the derived class it is also destroyed before that base.
  RegKeyHandle key_{registry()};
};

// One row of the result code table. call makes whatever preparation it needs and returns the code
// of its last step; codes of earlier steps are dropped, so a failed preparation shows up only as a
// wrong final code.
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

// For tests that want the code alone: the return value is computed before the local handle is
// destroyed, so the opened key does not outlive the call.
uint32_t open(R& r, RegKey root, const std::string& path, uint32_t access = regaccess::Read) {
  RegKeyHandle key(r);
  return r.openKey(root, path, 0, access, key.out());
}

// Missing keys along the path are created too, so "Nuova\\Chiave" makes two keys in one call. A
// nonzero reserved is there to provoke the refusal.
uint32_t create(R& r, RegKey root, const std::string& path, uint32_t reserved = 0) {
  RegKeyHandle key(r);
  return r.createKey(root, path, reserved, "", 0, regaccess::AllButDelete, key.out(), nullptr);
}

// The length cases sit right at the limits. 261 characters give MoreData although no such key
// exists, so length is judged before lookup. "a\\" plus 257 letters is 259 characters, short
// enough as a path, so InvalidParameter comes from the single name; a name of exactly 256 passes.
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
                   // Without this key the open below would answer FileNotFound, and the case could
                   // not tell whether the backslash was dropped.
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
                   // Opening with no rights is allowed; the refusal comes with the query. No value
                   // "x" exists, so AccessDenied rather than FileNotFound also shows that rights
                   // are checked before the name is looked up.
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, 0, key.out());
                   uint32_t size = 0;
                   return r.queryValue(key.get(), "x", nullptr, {}, &size);
                 },
                 winerr::AccessDenied},
        CodeCase{"QueryWithSetValueOnly",
                 [](R& r, RegKey) {
                   // The right to set values does not bring the right to read them.
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, regaccess::SetValue, key.out());
                   uint32_t size = 0;
                   return r.queryValue(key.get(), "x", nullptr, {}, &size);
                 },
                 winerr::AccessDenied},
        CodeCase{"SetWithGenericRead",
                 [](R& r, RegKey) {
                   // The generic read bit has to be turned into specific rights when the key is
                   // opened, and setting a value is not among them.
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, 0x80000000, key.out());
                   return r.setValue(key.get(), "x", 0, regtype::Sz, textData(""));
                 },
                 winerr::AccessDenied},
        CodeCase{"CreateBelowAKeyOpenedForReading",
                 [](R& r, RegKey) {
                   // The parent handle's rights do not limit createKey: a key opened for reading
                   // still serves as the starting point for a new one.
                   RegKeyHandle key(r);
                   r.openKey(HKCU, kBase, 0, regaccess::Read, key.out());
                   return create(r, key.get(), "Sotto");
                 },
                 winerr::Success},
        CodeCase{"DeleteTheRootOfClasses", [](R& r, RegKey) { return r.deleteKey(HKCR, ""); },
                 winerr::AccessDenied},
        CodeCase{"CloseTwice",
                 [](R& r, RegKey) {
                   // A plain RegKey instead of a RegKeyHandle, so that both closes are made by
                   // hand and no destructor adds a third.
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
  // An empty path deletes the key the handle itself stands for. The handle stays open and from
  // here on refers to a deleted key.
  ASSERT_EQ(0u, registry().deleteKey(sub.get(), ""));
  uint32_t size = 0;
  EXPECT_EQ(winerr::KeyDeleted, setText(sub.get(), "v", "x"));
  EXPECT_EQ(winerr::KeyDeleted, registry().queryValue(sub.get(), "v", nullptr, {}, &size));
  EXPECT_EQ(winerr::KeyDeleted, create(registry(), sub.get(), "X"));
  // Even an empty path, which would otherwise reopen the same key, is refused through the dead
  // handle.
  EXPECT_EQ(winerr::KeyDeleted, open(registry(), sub.get(), ""));
  EXPECT_EQ(winerr::Success, sub.close());
  // Reached by path from a live root, the key is simply not there, hence FileNotFound and not
  // KeyDeleted.
  EXPECT_EQ(winerr::FileNotFound, open(registry(), HKCU, "Software\\VLQ\\Sub"));
}

TEST_F(SandboxRegistry, HandlesAreSmallMultiplesOfFourAndARootOpenedEmptyIsItself) {
  // Plain keys, because the test compares the handle numbers and decides itself when each one is
  // freed.
  RegKey a = 0, b = 0, root = 0;
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &a));
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &b));
  EXPECT_EQ(0u, a % 4);
  EXPECT_LT(a, 0x10000u);
  EXPECT_EQ(a + 4, b);
  // Frees the lower of two neighbouring numbers. The next open must take it again instead of
  // counting on: with a at 8 and b at 12, c has to be 8, not 16.
  registry().closeKey(a);
  RegKey c = 0;
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, &c));
  EXPECT_EQ(a, c);
  // A predefined root opened with an empty path hands back the same constant and takes no new
  // number, so root is not closed below.
  ASSERT_EQ(0u, registry().openKey(HKCU, "", 0, regaccess::Read, &root));
  EXPECT_EQ(HKCU, root);
  // a is missing here on purpose: it was closed above and its number now belongs to c.
  registry().closeKey(b);
  registry().closeKey(c);
}

// A text is stored with the bytes given, nothing past them read (the API would look at the byte
// after the size); a query with room to spare gives it a NUL, as the API does.
TEST_F(SandboxRegistry, TextsAreStoredAsGivenAndGetTheirNulWhenRead) {
  const std::vector<uint8_t> withNulAfter = textData("abc");
  // The span covers 3 bytes of a 4-byte vector, so a NUL really does follow in memory. An
  // implementation that peeked past the size would store 4 bytes, and the size check below would
  // catch it.
  const std::span<const uint8_t> noNul = std::span(withNulAfter).first(3);
  ASSERT_EQ(0u, registry().setValue(key_.get(), "a", 0, regtype::Sz, noNul));
  uint32_t size = 0;
  ASSERT_EQ(0u, registry().queryValue(key_.get(), "a", nullptr, {}, &size));
  EXPECT_EQ(3u, size);

  // The buffer is filled with 'Q' so that every byte the query touches is visible. The reported
  // size must stay 3 even when a NUL is added behind the data.
  const auto read = [&](const std::string& name) {
    std::vector<uint8_t> buffer(8, 'Q');
    EXPECT_EQ(0u, registry().queryValue(key_.get(), name, nullptr, buffer, &size));
    EXPECT_EQ(3u, size);
    return std::string(buffer.begin(), buffer.end());
  };
  ASSERT_EQ(0u, registry().setValue(key_.get(), "b", 0, regtype::ExpandSz, noNul));
  // Three bytes of data, one NUL added at index 3, four bytes untouched. The explicit length 8
  // keeps the NUL inside the expected string from ending it.
  EXPECT_EQ(std::string("abc\0QQQQ", 8), read("b"));
  ASSERT_EQ(0u, registry().setValue(key_.get(), "c", 0, regtype::Binary, noNul));
  // Binary data gets no NUL, even with the same bytes and the same room: index 3 is still 'Q'.
  EXPECT_EQ("abcQQQQQ", read("c"));
}

TEST_F(SandboxRegistry, ABufferTooSmallIsLeftAsItWas) {
  ASSERT_EQ(0u, setText(key_.get(), "t", "hello"));
  // Three bytes for a value of six. The query must report type and full size, so that a caller can
  // retry with enough room, and must not write a partial text.
  std::vector<uint8_t> buffer(3, 'Q');
  uint32_t size = 0, type = 0;
  EXPECT_EQ(winerr::MoreData, registry().queryValue(key_.get(), "t", &type, buffer, &size));
  EXPECT_EQ(regtype::Sz, type);
  EXPECT_EQ(6u, size);
  EXPECT_EQ(std::vector<uint8_t>(3, 'Q'), buffer);
}

TEST_F(SandboxRegistry, EveryChangeIsInTheFileAtOnce) {
  ASSERT_EQ(0u, setText(key_.get(), "Città"_ansi, "Perché"_ansi));
  // The tree from savedTree() is a temporary that ends with this statement, so what find returns
  // has to keep the key alive on its own.
  const auto saved = RegistryTree::find(savedTree().predefined(HKCU), u"Software\\VLQ");
  ASSERT_TRUE(saved);
  // Value names match without regard to case, accented letters included: it was set as "Città" and
  // is found as "CITTÀ" here and "città" below.
  ASSERT_TRUE(saved->value(u"CITTÀ"));
  // The ANSI text is kept as UTF-16 with its NUL: six letters and the NUL make 7 units, 14 bytes
  // in little-endian order.
  EXPECT_EQ(utf16ToLittleEndian(std::u16string(u"Perché\0", 7)),
            std::string(saved->value(u"città")->data.begin(), saved->value(u"città")->data.end()));

  ASSERT_EQ(0u, create(registry(), key_.get(), "Nuova\\Chiave"));
  EXPECT_TRUE(RegistryTree::find(savedTree().predefined(HKCU), u"Software\\VLQ\\Nuova\\Chiave"));
  // Deleting removes the last key of the path only; its parent "Nuova" was created along with it
  // and must remain, as checked below.
  ASSERT_EQ(0u, registry().deleteKey(key_.get(), "Nuova\\Chiave"));
  EXPECT_FALSE(RegistryTree::find(savedTree().predefined(HKCU), u"Software\\VLQ\\Nuova\\Chiave"));
  EXPECT_TRUE(RegistryTree::find(savedTree().predefined(HKCU), u"Software\\VLQ\\Nuova"));
}

TEST_F(SandboxRegistry, ADeletedValueIsGoneFromTheFileAndTheNextRun) {
  ASSERT_EQ(0u, setText(key_.get(), "Via", "1"));
  ASSERT_EQ(0u, setText(key_.get(), "Resta", "2"));
  ASSERT_EQ(0u, registry().deleteValue(key_.get(), "VIA"));
  const auto saved = RegistryTree::find(savedTree().predefined(HKCU), u"Software\\VLQ");
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->value(u"via"));
  EXPECT_TRUE(saved->value(u"resta"));
  key_.close();
  reopen();
  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().openKey(HKCU, "Software\\VLQ", 0, regaccess::Read, key.out()));
  EXPECT_EQ(winerr::FileNotFound, registry().queryValue(key.get(), "Via", nullptr, {}, nullptr));
  EXPECT_EQ(0u, registry().queryValue(key.get(), "Resta", nullptr, {}, nullptr));
}

TEST_F(SandboxRegistry, TheNextRunFindsWhatThisOneWrote) {
  // The empty name addresses the key's default value.
  ASSERT_EQ(0u, setText(key_.get(), "", "predefinito"));
  ASSERT_EQ(0u, create(registry(), HKCR, ".vlq\\shell\\open"));
  key_.close();
  reopen();
  RegKeyHandle key(registry());
  // Spelled in another case than it was created, so the lookup after loading is also checked to
  // ignore case.
  ASSERT_EQ(0u, registry().openKey(HKCU, "SOFTWARE\\vlq", 0, regaccess::Read, key.out()));
  std::vector<uint8_t> text(32);
  uint32_t size = 0;
  ASSERT_EQ(0u, registry().queryValue(key.get(), "", nullptr, text, &size));
  // The buffer is larger than the value, 32 bytes against 12 (11 letters and the NUL), and must be
  // cut to the reported size before comparing.
  text.resize(size);
  EXPECT_EQ(textData("predefinito"), text);
  // HKEY_CLASSES_ROOT and HKLM\\Software\\Classes are two ways to the same keys, and this still
  // holds after the file has been read back.
  EXPECT_EQ(0u, open(registry(), regroot::LocalMachine, "Software\\Classes\\.VLQ\\Shell\\Open"));
}

// A path of so many levels "k\k\...".
std::string levels(int count) {
  // Expects a count of at least 1: levels(3) is "k\\k\\k", and anything below 1 still gives "k".
  std::string path = "k";
  for (int i = 1; i < count; ++i) path += "\\k";
  return path;
}

// Keys reach 512 levels below their root, as on Windows; a path that would pass the last level
// creates nothing, not even the keys on its way.
TEST_F(SandboxRegistry, AKeyDeeperThan512LevelsIsNotCreated) {
  std::vector<RegKey> opened;
  RegKey level = key_.get();
  // Goes down in steps because a path has its own length limit: 100 levels are 199 characters. The
  // depth runs 2, 102, 202, 302, 402, 502, and the last step is cut to 8 levels, ending at 510.
  // Each new key becomes the parent of the next step.
  for (int depth = 2; depth < 510; depth += 100) {  // Software\VLQ is at level 2
    ASSERT_EQ(0u, registry().createKey(level, levels(std::min(100, 510 - depth)), 0, "", 0,
                                       regaccess::AllButDelete, &level, nullptr));
    opened.push_back(level);
  }
  // Starts out nonzero so that the check below proves a failed createKey sets the result to 0.
  RegKey refused = 1;
  EXPECT_EQ(
      winerr::InvalidParameter,
      registry().createKey(level, levels(3), 0, "", 0, regaccess::AllButDelete, &refused, nullptr));
  EXPECT_EQ(0u, refused);
  // From 510, three more levels would reach 513. Levels 511 and 512 would have been allowed, yet
  // not even the first of them may exist after the refusal.
  EXPECT_EQ(winerr::FileNotFound, open(registry(), level, "k"));
  // Two levels end exactly at 512 and are accepted; the single "k" tried after this would be level
  // 513.
  ASSERT_EQ(0u, registry().createKey(level, levels(2), 0, "", 0, regaccess::AllButDelete, &level,
                                     nullptr));
  opened.push_back(level);
  EXPECT_EQ(winerr::InvalidParameter, create(registry(), level, "k"));
  for (const RegKey key : opened) registry().closeKey(key);
}

// As regedit imports a file: keys, values and deletions merged and saved; a file with a line
// that cannot be read changes nothing. A key exports as its part of the registry file.
TEST_F(SandboxRegistry, ImportsAFileWhollyOrNotAtAllAndExportsAKey) {
  ASSERT_EQ(0u, setText(key_.get(), "Via", "x"));
  ASSERT_EQ(0u, setText(key_.get(), "Resta", "y"));
  const auto file = machineFolder() / "registry.reg";
  const std::string before = readHostFile(file);
  // Ends inside the section of the VLQ key, so value lines appended to it apply to that key.
  const std::u16string header =
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\VLQ]\r\n";
  // The first line, which deletes "Via", is valid; the second has digits that are not hexadecimal.
  // The comparison below shows that the valid part was not saved either.
  EXPECT_THROW(machine_->registry().import(utf16File(header + u"\"Via\"=-\r\n\"a\"=hex:zz\r\n"),
                                           "import.reg"),
               Error);
  EXPECT_EQ(before, readHostFile(file));

  // Three kinds of change at once: "Via" is deleted, "Nuovo" is added, and a section without
  // values creates the key "Sotto". The short root HKCU is accepted as well.
  machine_->registry().import(
      utf16File(header + u"\"Via\"=-\r\n\"Nuovo\"=\"Ω\"\r\n[HKCU\\Software\\VLQ\\Sotto]\r\n"),
      "import.reg");
  key_.close();
  reopen();
  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, key.out()));
  std::vector<uint8_t> text(8);
  uint32_t size = 0;
  EXPECT_EQ(winerr::FileNotFound, registry().queryValue(key.get(), "Via", nullptr, text, &size));
  ASSERT_EQ(0u, registry().queryValue(key.get(), "Nuovo", nullptr, text, &size));
  // The code page has no Ω, so the ANSI query gives '?' and the NUL, 2 bytes. The export below
  // still has the Ω, so nothing was lost in the registry itself.
  EXPECT_EQ(std::string("?\0", 2), std::string(text.begin(), text.begin() + size));
  // "Resta", which the import did not name, survives. The key was asked for in lower case with a
  // short root, but is written with the full root name and the case it was created with.
  EXPECT_EQ(utf16File(u"Windows Registry Editor Version 5.00\r\n"
                      u"\r\n[HKEY_CURRENT_USER\\Software\\VLQ]\r\n"
                      u"\"Resta\"=\"y\"\r\n\"Nuovo\"=\"Ω\"\r\n"
                      u"\r\n[HKEY_CURRENT_USER\\Software\\VLQ\\Sotto]\r\n\r\n"),
            machine_->registry().exportKey(u"hkcu\\software\\vlq"));
  // A key that does not exist is an error, not an empty export.
  EXPECT_THROW(machine_->registry().exportKey(u"HKEY_CURRENT_USER\\Nessuna"), Error);
}

struct AnsiCase {
  const char* name;
  uint32_t type;
  std::u16string stored;  // the data as the registry keeps it, in UTF-16
  std::string ansi;       // as RegQueryValueExA hands it over
  friend void PrintTo(const AnsiCase& c, std::ostream* os) { *os << c.name; }
};

// Built on MachineTest directly: the tested value comes from the file, so no key needs to be open
// before reopen().
class AnsiView : public MachineTest, public ::testing::WithParamInterface<AnsiCase> {};

// Values a registry file brings, in any script, read through the ANSI function: one code-page
// byte per unit, '?' for a unit the code page lacks.
TEST_P(AnsiView, OfAValueOfTheFileIsItsCodePageText) {
  // Edits the tree and writes the file instead of calling setValue, because the ANSI functions
  // could not pass in text such as Ω or 中. Reading the present file first keeps what it already
  // holds.
  RegistryTree tree;
  const auto file = machineFolder() / "registry.reg";
  RegFile::read(readHostFile(file), tree, file.string());
  const std::string stored = utf16ToLittleEndian(GetParam().stored);
  RegistryTree::create(tree.predefined(regroot::CurrentUser), u"Software\\Vista", true)
      ->setValue(u"Città", GetParam().type, std::vector<uint8_t>(stored.begin(), stored.end()));
  writeHostFile(file, RegFile::write(tree));
  reopen();

  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().openKey(HKCU, "Software\\Vista", 0, regaccess::Read, key.out()));
  uint32_t type = 0, size = 0;
  ASSERT_EQ(0u, registry().queryValue(key.get(), "CITTÀ"_ansi, &type, {}, &size));
  EXPECT_EQ(GetParam().type, type);
  // The size asked for in advance must be that of the converted text, not of the stored data: "più
  // €" with its NUL is 12 bytes as stored and 6 as read.
  EXPECT_EQ(GetParam().ansi.size(), size);
  std::vector<uint8_t> data(size);
  ASSERT_EQ(0u, registry().queryValue(key.get(), "città"_ansi, nullptr, data, &size));
  EXPECT_EQ(GetParam().ansi, std::string(data.begin(), data.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Values, AnsiView,
    ::testing::Values(AnsiCase{"TextOfTheCodePage", regtype::Sz, std::u16string(u"più €\0", 6),
                               std::string("più €\0"_ansi)},
                      AnsiCase{"TextOutsideIt", regtype::Sz, std::u16string(u"Ω 中\0", 4),
                               std::string("? ?\0", 4)},
                      AnsiCase{"SurrogatePair", regtype::Sz, std::u16string(u"\U0001F30D\0", 3),
                               std::string("??\0", 3)},
                      AnsiCase{"ExpandText", regtype::ExpandSz,
                               std::u16string(u"%WINDIR%\\Ω\0", 11),
                               std::string("%WINDIR%\\?\0", 11)},
                      AnsiCase{"MultiText", regtype::MultiSz, std::u16string(u"a\0Ω\0\0", 5),
                               std::string("a\0?\0\0", 5)},
                      AnsiCase{"TextWithoutNul", regtype::Sz, u"ab", "ab"},
                      AnsiCase{"Binary", regtype::Binary, u"Ω", std::string("\xA9\x03", 2)}),
    ::vlq::test::CaseName());

// A name the code page cannot spell is out of the ANSI functions' reach, as on Windows.
TEST_F(SandboxRegistry, NamesOutsideTheCodePageAreOutOfReach) {
  RegistryTree tree;
  const auto file = machineFolder() / "registry.reg";
  RegFile::read(readHostFile(file), tree, file.string());
  RegistryTree::create(tree.predefined(regroot::CurrentUser), u"Software\\Ωmega 中", true);
  // Relies on the VLQ key being in the file already, put there by SetUp.
  RegistryTree::find(tree.predefined(regroot::CurrentUser), u"Software\\VLQ")
      ->setValue(u"Ωname", regtype::Sz, {0, 0});
  writeHostFile(file, RegFile::write(tree));
  key_.close();
  reopen();
  // '?' is what a query shows for Ω, but it must not work as a name for it, nor may the similar
  // letter O.
  for (const char* path : {"Software\\?mega ?", "Software\\Omega ?"})
    EXPECT_EQ(winerr::FileNotFound, open(registry(), HKCU, path)) << path;
  RegKeyHandle key(registry());
  // The key itself has an ordinary name and opens, so the failures below concern the value name
  // alone.
  ASSERT_EQ(0u, registry().openKey(HKCU, kBase, 0, regaccess::Read, key.out()));
  for (const char* name : {"?name", "Oname"})
    EXPECT_EQ(winerr::FileNotFound, registry().queryValue(key.get(), name, nullptr, {}, nullptr))
        << name;
}

// A registry file as this sandbox writes it, and one of the same meaning as a person may write
// it, with comments and other spellings.
const std::u16string kWritten =
    u"Windows Registry Editor Version 5.00\r\n"
    u"\r\n[HKEY_LOCAL_MACHINE]\r\n"
    u"\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tipi]\r\n"
    u"\"sz\"=\"più Ω 中 \\\"citato\\\"\"\r\n"
    u"\"expand\"=hex(2):25,00,a9,03,25,00,00,00\r\n"
    u"\"multi\"=hex(7):61,00,00,00,2d,4e,00,00,00,00\r\n"
    u"\"bin\"=hex:00,ff\r\n"
    u"\"dword\"=dword:0000002a\r\n"
    u"\"qword\"=hex(b):01,00,00,00,00,00,00,00\r\n"
    u"\"none\"=hex(0):\r\n"
    u"\"strano\"=hex(12345):09\r\n"
    u"\"senza nul\"=hex(1):61,00\r\n"
    u"\r\n[HKEY_USERS\\.DEFAULT\\Ωmega 中]\r\n"
    u"\"Ωname\"=\"val\"\r\n"
    u"\r\n";

// Must parse to the same tree as kWritten, since the test expects kWritten's text for both. It
// varies short root names, blanks, comments after ';' and '#', a hex list continued with a
// backslash, upper-case type names, a dword without leading zeros, and line ends without a
// carriage return.
const std::u16string kHandWritten =
    u"\r\n  Windows Registry Editor Version 5.00\r\n"
    u"; tipi di valore\r\n"
    u"[HKLM]\r\n"
    u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tipi]\r\n"
    u"\"sz\" = \"più Ω 中 \\\"citato\\\"\"  ; un commento\r\n"
    u"\"expand\"=HEX(2):25,00,A9,03,\\\r\n"
    u"    25,00,00,00\r\n"
    u"\r\n"
    u"# un altro commento\r\n"
    u"\"multi\"=hex(7):61,00,00,00, 2d,4e,00,00,00,00\r\n"
    u"\"bin\"=hex:00,ff\r\n"
    u"\"dword\"=DWORD:2A\r\n"
    u"\"qword\"=hex(B):01,00,00,00,00,00,00,00\r\n"
    u"\"none\"=hex(0):\r\n"
    u"\"strano\"=hex(12345):09\r\n"
    u"\"senza nul\"=hex(1):61,00\r\n"
    u"[HKU\\.DEFAULT\\Ωmega 中]\n"
    u"\"Ωname\"=\"val\"\n";

// Uses MachineTest directly, since the SetUp of the other fixture would create a key of its own
// and alter the file under test.
class UnrelatedWrite : public MachineTest, public ::testing::WithParamInterface<std::u16string> {};

// What the programs did not change is written back as this sandbox writes it: byte for byte
// what it read from a file of its own.
TEST_P(UnrelatedWrite, LeavesEveryOtherKeyAndValueAsItWas) {
  const auto file = machineFolder() / "registry.reg";
  writeHostFile(file, utf16File(GetParam()));
  reopen();
  // For the hand-written file this also shows that loading alone does not rewrite it in the
  // sandbox's own style.
  EXPECT_EQ(utf16File(GetParam()), readHostFile(file));  // opening writes nothing

  RegKeyHandle key(registry());
  ASSERT_EQ(0u, registry().createKey(HKCU, "Software\\VLQ", 0, "", 0, regaccess::AllButDelete,
                                     key.out(), nullptr));
  // The four bytes are 61 62 63 00, which read as a little-endian number give the dword 00636261
  // expected below.
  ASSERT_EQ(0u, registry().setValue(key.get(), "n", 0, regtype::Dword, textData("abc")));
  // The handle has to be closed while its registry still exists, so this comes before the reset.
  key.close();
  machine_.reset();  // the program ends: its registry file is written whole
  // The same expectation for both files: after one change the hand-written file is in the
  // sandbox's own form too, without its comments.
  std::u16string expected = kWritten;
  // The new keys belong between the local machine's sections and those of HKEY_USERS. "Software"
  // gets a section of its own because it was created on the way, even though it has no values.
  expected.insert(expected.find(u"\r\n[HKEY_USERS"),
                  u"\r\n[HKEY_CURRENT_USER\\Software]\r\n"
                  u"\r\n[HKEY_CURRENT_USER\\Software\\VLQ]\r\n\"n\"=dword:00636261\r\n");
  EXPECT_EQ(utf16FileText(utf16File(expected)), utf16FileText(readHostFile(file)));
}

INSTANTIATE_TEST_SUITE_P(Files, UnrelatedWrite, ::testing::Values(kWritten, kHandWritten));

}  // namespace
}  // namespace vlq::sandbox::test

namespace vlq::sandbox::test {
namespace {

// A key name with a line end cannot be written as a [key] line of the registry file: refused.
TEST_F(MachineTest, KeyNamesWithLineEndsAreRefused) {
  RegKeyHandle key(registry());
  // Written out unchecked, this name would break into two lines, the second reading as a section
  // of its own, and the next load would create a key X that nobody asked for.
  EXPECT_EQ(winerr::InvalidParameter,
            registry().createKey(regroot::LocalMachine, "Software\\Mio\r\n[HKEY_LOCAL_MACHINE\\X]",
                                 0, "", 0, regaccess::AllButDelete, key.out(), nullptr));
  // The harm would show only once the file is parsed again, so the check for X is made after a
  // reload.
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
  // A directory in the file's place makes reading fail while the path exists, which has to be told
  // apart from a missing file.
  std::filesystem::create_directory(file);  // exists, cannot be read as a file
  // The name is qualified because in this namespace SandboxRegistry alone means the test fixture
  // above.
  EXPECT_THROW(vlq::sandbox::SandboxRegistry registry(file), Error);
  EXPECT_TRUE(std::filesystem::is_directory(file));
}

}  // namespace
}  // namespace vlq::sandbox::test
