// The registry file: each kind of value as regedit 5.00 writes it, the file's layout, what the
// reader takes from UTF-16 and 8-bit files, the exact round trip of every key and value, and the
// lines it refuses.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SandboxTestSupport.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox::test {
namespace {

using Bytes = std::vector<uint8_t>;

// The last argument asks that the keys be listed, and it covers the keys made along the path too:
// for "Software\T", both Software and T get a section in the written file.
std::shared_ptr<RegistryKey> keyAt(RegistryTree& tree, RegKey root, std::u16string_view path) {
  return RegistryTree::create(tree.predefined(root), path, true);
}

// One value and the exact text its entry must have, without the line end that closes it; the text
// of a long hex value holds its continuation lines as well. PrintTo makes a failed case print its
// name and not the raw bytes of the struct.
struct WriteCase {
  const char* name;
  RegistryValue value;
  std::string line;  // UTF-8
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class RegFileValueLine : public ::testing::TestWithParam<WriteCase> {};

// The value goes into a tree that holds nothing else, so the whole file can be compared and not
// just the line. Of the two line ends after the entry, the first ends it and the second is the
// blank line that closes the file.
TEST_P(RegFileValueLine, IsWrittenAsRegeditWritesIt) {
  RegistryTree tree;
  const RegistryValue& value = GetParam().value;
  keyAt(tree, regroot::CurrentUser, u"Software\\T")->setValue(value.name, value.type, value.data);
  EXPECT_EQ(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\T]\r\n" +
          GetParam().line + "\r\n\r\n",
      utf16FileText(RegFile::write(tree)));
}

// Bytes 0, 1, 2 and so on, so that a lost or swapped byte shows in the hex text. A count of 256
// gives each byte value exactly once.
Bytes counting(int count) {
  Bytes data;
  for (int i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(i));
  return data;
}

// Each form depends on type and bytes together. A dword of 0A 00 00 00 is little-endian and reads
// 0000000a, but with three bytes it falls back to hex(4). Type numbers are in hexadecimal, so type
// 11 is hex(b). In LongBinary the start of the line takes 11 columns and 22 bytes at 3 columns
// each reach 77; the next line takes 2 spaces and 25 bytes, again 77. With the long name the start
// takes 64, four bytes reach 76, and so a fifth still follows.
INSTANTIATE_TEST_SUITE_P(
    Values, RegFileValueLine,
    ::testing::Values(
        WriteCase{"Text",
                  {u"Nome", regtype::Sz, sz(u"C:\\Programmi\\Città")},
                  "\"Nome\"=\"C:\\\\Programmi\\\\Città\""},
        WriteCase{"DefaultValue", {u"", regtype::Sz, sz(u"txtfile")}, "@=\"txtfile\""},
        WriteCase{"QuotesAndBackslashes",
                  {u"a\\b\"c", regtype::Sz, sz(u"say \"hi\"\\")},
                  "\"a\\\\b\\\"c\"=\"say \\\"hi\\\"\\\\\""},
        WriteCase{"OutsideTheCodePage",
                  {u"Ωmega 中", regtype::Sz, sz(u"val Ω 中 \U0001F30D")},
                  "\"Ωmega 中\"=\"val Ω 中 \U0001F30D\""},
        WriteCase{"NameWithLineBreak", {u"a\r\nb", regtype::Sz, sz(u"x")}, "\"a\\r\\nb\"=\"x\""},
        // Line ends escaped, other control characters as they are, as Wine's regedit writes them.
        WriteCase{"TextWithControlCharacters",
                  {u"S", regtype::Sz, sz(u"a\nb\rc\td\x01")},
                  "\"S\"=\"a\\nb\\rc\td\x01\""},
        WriteCase{"EmptyText", {u"S", regtype::Sz, sz(u"")}, "\"S\"=\"\""},
        WriteCase{"Dword", {u"N", regtype::Dword, {0x0A, 0, 0, 0}}, "\"N\"=dword:0000000a"},
        WriteCase{"NegativeDword",
                  {u"M", regtype::Dword, {0xFF, 0xFF, 0xFF, 0xFF}},
                  "\"M\"=dword:ffffffff"},
        WriteCase{"DwordOfThreeBytes", {u"D", regtype::Dword, {1, 2, 3}}, "\"D\"=hex(4):01,02,03"},
        WriteCase{"Binary", {u"B", regtype::Binary, {0x01, 0x00, 0xFF}}, "\"B\"=hex:01,00,ff"},
        WriteCase{"EmptyBinary", {u"B", regtype::Binary, {}}, "\"B\"=hex:"},
        WriteCase{"ExpandString",
                  {u"E", regtype::ExpandSz, sz(u"%A%")},
                  "\"E\"=hex(2):25,00,41,00,25,00,00,00"},
        WriteCase{"MultiString",
                  {u"L", regtype::MultiSz, utf16(std::u16string(u"à\0Ω\0\0", 5))},
                  "\"L\"=hex(7):e0,00,00,00,a9,03,00,00,00,00"},
        // A REG_SZ that a quoted text would not give back is written as its bytes.
        WriteCase{"TextWithoutNul", {u"S", regtype::Sz, utf16(u"ab")}, "\"S\"=hex(1):61,00,62,00"},
        WriteCase{"TextWithTwoNuls",
                  {u"S", regtype::Sz, utf16(std::u16string(u"a\0\0", 3))},
                  "\"S\"=hex(1):61,00,00,00,00,00"},
        WriteCase{
            "TextOfAnOddLength", {u"S", regtype::Sz, {0x61, 0, 0x62}}, "\"S\"=hex(1):61,00,62"},
        WriteCase{"NoBytesOfText", {u"S", regtype::Sz, {}}, "\"S\"=hex(1):"},
        WriteCase{"NoType", {u"Z", regtype::None, {}}, "\"Z\"=hex(0):"},
        WriteCase{
            "Qword", {u"Q", 11, {1, 0, 0, 0, 0, 0, 0, 0}}, "\"Q\"=hex(b):01,00,00,00,00,00,00,00"},
        WriteCase{"UnknownType", {u"U", 0x12345, {9, 8}}, "\"U\"=hex(12345):09,08"},
        // Lines as Wine's regedit breaks them: after the byte that reaches column 77.
        WriteCase{"LongBinary",
                  {u"long", regtype::Binary, counting(48)},
                  "\"long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,"
                  "15,\\\r\n"
                  "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,"
                  "2e,\\\r\n"
                  "  2f"},
        WriteCase{"LongNameLongBinary",
                  {u"a very long name of value to see how the wrapping is done", regtype::Binary,
                   counting(32)},
                  "\"a very long name of value to see how the wrapping is done\"=hex:00,01,02,03,"
                  "04,\\\r\n"
                  "  05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,"
                  "1d,\\\r\n"
                  "  1e,1f"}),
    ::vlq::test::CaseName());

// Keys in the order of their lower-case names (as Wine's regedit lists them: "_" before "A"); a
// key has its section when it holds values or was made as a key of its own, not when it was only
// on the way to another.
TEST(RegFile, ListsTheKeysInOrderEachThatHasValuesOrWasMadeItself) {
  RegistryTree tree;
  // The last key in the expected order is not the last one made, and zeta is made first, so a
  // writer that kept the order of creation would fail here.
  keyAt(tree, regroot::LocalMachine, u"SOFTWARE\\zeta");
  keyAt(tree, regroot::LocalMachine, u"SOFTWARE\\Alfa\\Vuota");
  keyAt(tree, regroot::LocalMachine, u"SOFTWARE\\_sotto");
  keyAt(tree, regroot::LocalMachine, u"SOFTWARE\\Ωmega");
  // The path spells the parent in lower case but reaches the SOFTWARE key made above: beta appears
  // under it, and the first spelling stays in the file.
  keyAt(tree, regroot::LocalMachine, u"software\\beta")
      ->setValue(u"v", regtype::Dword, {1, 0, 0, 0});
  // HKEY_CLASSES_ROOT has no section of its own in the file: its keys live under
  // HKEY_LOCAL_MACHINE\SOFTWARE\Classes and sort among the others there, between beta and zeta.
  keyAt(tree, regroot::ClassesRoot, u".txt")->setValue(u"", regtype::Sz, sz(u"t"));
  // A root follows the same rule as other keys: HKEY_USERS gets a section because it holds a
  // value, while HKEY_LOCAL_MACHINE, which holds none and was not listed itself, gets none.
  tree.predefined(regroot::Users)->setValue(u"r", regtype::Binary, {7});
  // Made with false, so none of the three keys is listed, and as they hold no values the expected
  // text has no line for HKEY_CURRENT_USER at all.
  RegistryTree::create(tree.predefined(regroot::CurrentUser), u"Via\\Di\\Passaggio", false);
  EXPECT_EQ(
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\_sotto]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Alfa]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Alfa\\Vuota]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\beta]\r\n\"v\"=dword:00000001\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\r\n@=\"t\"\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\zeta]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ωmega]\r\n"
      "\r\n[HKEY_USERS]\r\n\"r\"=hex:07\r\n"
      "\r\n",
      utf16FileText(RegFile::write(tree)));
}

// Two trees hold the same keys, in the same case, listed alike, with the same values byte for
// byte. Walked without recursion.
void expectSameTrees(const RegistryTree& expected, const RegistryTree& actual) {
  // Pairs of keys still to compare, one from each tree. Roots are paired by their position in the
  // list and subkeys by their order under the parent.
  std::vector<std::pair<const RegistryKey*, const RegistryKey*>> pending;
  for (std::size_t i = 0; i < expected.roots().size(); ++i)
    pending.emplace_back(expected.roots()[i].get(), actual.roots()[i].get());
  while (!pending.empty()) {
    // The pair is copied out, not bound by reference, because the next line removes it from the
    // vector.
    const auto [a, b] = pending.back();
    pending.pop_back();
    const std::string path = utf16ToUtf8(RegistryTree::fullPath(*a));
    EXPECT_EQ(a->name(), b->name()) << path;
    // The listed flag decides whether a key without values is written, so a difference here would
    // change the file even when all values agree.
    EXPECT_EQ(a->listed(), b->listed()) << path;
    EXPECT_EQ(a->values(), b->values()) << path;
    // Must stay fatal: the loop below moves both iterators but tests just the first one for its
    // end, so it relies on equal sizes. The return leaves this function alone, and the calling
    // test goes on.
    ASSERT_EQ(a->subKeys().size(), b->subKeys().size()) << path;
    for (auto i = a->subKeys().begin(), j = b->subKeys().begin(); i != a->subKeys().end(); ++i, ++j)
      pending.emplace_back(i->second.get(), j->second.get());
  }
}

TEST(RegFile, EveryKeyAndValueComesBackExactlyAndIsWrittenAgainByteForByte) {
  RegistryTree tree;
  // The key's name holds brackets, quotes and letters outside the code page, so a reader that
  // ended the section at the first ] would cut it short.
  const auto key = keyAt(tree, regroot::CurrentUser, u"Software\\Perché\\[Chiave] \"strana\" Ω");
  std::u16string everyUnit;
  // Starts at 1 because a NUL inside the text would take it out of the quoted form; the control
  // characters, the quote and the backslash are all in the range.
  for (char16_t unit = 1; unit < 0x300; ++unit) everyUnit += unit;
  // Adds a character above the first range, one that takes two UTF-16 units, and the highest unit
  // there is.
  everyUnit += u"中\U0001F30D\xFFFF";
  key->setValue(u"", regtype::Sz, sz(everyUnit));
  // The name contains the characters that the format itself uses: the quote, the backslash, the
  // line end, the semicolon of a comment and the equals sign.
  key->setValue(u"à\\\"è\r\n;ò=ù 中", regtype::Sz, sz(u"più"));
  // This value and the next three are REG_SZ data that a quoted text would change, since reading
  // one adds exactly one NUL. They must come back through the hex(1) form.
  key->setValue(u"senza NUL", regtype::Sz, utf16(u"abc"));
  key->setValue(u"dispari", regtype::Sz, {0x61, 0x00, 0x62});
  key->setValue(u"vuoto", regtype::Sz, {});
  key->setValue(u"due NUL", regtype::Sz, utf16(std::u16string(u"x\0\0", 3)));
  key->setValue(u"exp", regtype::ExpandSz, sz(u"%WINDIR%\\Ω"));
  // The length is given because the literal holds NULs, at which a plain conversion would stop: 3
  // letters, a NUL, 5 units and 2 NULs make 11.
  key->setValue(u"multi", regtype::MultiSz, utf16(std::u16string(u"uno\0due 中\0\0", 11)));
  key->setValue(u"dword", regtype::Dword, {0x78, 0x56, 0x34, 0x12});
  key->setValue(u"dword corto", regtype::Dword, {1});
  key->setValue(u"qword", 11, {1, 2, 3, 4, 5, 6, 7, 8});
  key->setValue(u"nessun tipo", regtype::None, {0, 0});
  key->setValue(u"bin", regtype::Binary, counting(256));
  key->setValue(u"tipo strano", 0x12345, {9, 8});
  keyAt(tree, regroot::LocalMachine, u"SOFTWARE\\Vuota");
  keyAt(tree, regroot::ClassesRoot, u".vlq")->setValue(u"", regtype::Sz, sz(u"vlqfile"));
  // This root has no values, so without the flag its section would not be written and the test
  // would not cover reading it back.
  tree.predefined(regroot::LocalMachine)->setListed();

  const std::string file = RegFile::write(tree);
  RegistryTree read;
  RegFile::read(file, read, "registry.reg");
  expectSameTrees(tree, read);
  // Writing again also catches what a comparison of trees may miss, such as a difference in how
  // the writer orders or breaks lines.
  EXPECT_EQ(file, RegFile::write(read));
}

// As Wine's regedit exports one key: no sections for the keys above it, the values in its own
// order, a root section without values, comments and blank lines where a person put them.
TEST(RegFile, AFileAsRegeditWritesItIsWrittenBackByteForByte) {
  // The listed state must come from the sections read, not from the path: Software has no section
  // here and must not gain one. The value z stands before a, so the order of values is kept as
  // read and not sorted.
  const std::u16string exported =
      u"Windows Registry Editor Version 5.00\r\n"
      u"\r\n[HKEY_LOCAL_MACHINE]\r\n"
      u"\r\n[HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Ωmega 中]\r\n"
      u"\"z\"=\"ultimo\"\r\n"
      u"\"a\"=dword:00000001\r\n"
      u"\"tab\"=\"a\tb\"\r\n"
      u"\"Ωname\"=\"val Ω 中\"\r\n"
      u"\r\n[HKEY_USERS\\S-1-5-21-0-0-0-1000\\Software\\Ωmega 中\\🌎🌏🌍]\r\n"
      u"@=hex(2):25,00,41,00,25,00,00,00\r\n"
      u"\r\n";
  RegistryTree tree;
  RegFile::read(utf16File(exported), tree, "exported.reg");
  EXPECT_EQ(utf16File(exported), RegFile::write(tree));
}

// An 8-bit file: REGEDIT4's header, code-page text, hex data of the string types as code-page
// bytes; comments, blank lines and the spellings regedit accepts.
TEST(RegFile, ReadsAnEightBitFile) {
  // The language joins adjacent literals before it applies a suffix, so the one _ansi covers the
  // whole file text and not just the line it stands on. Some lines end in CR LF and others in LF
  // alone; both must be read.
  const std::string file =
      "REGEDIT4\r\n"
      "\r\n"
      "; commento\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vecchio]\r\n"
      "\"Città\"=\"perché €\"\r\n"_ansi
      "\"Exp\"=hex(2):25,41,25,00\r\n"
      "\"Lungo\"=hex:01, 02,\\\r\n"
      "  03,04\r\n"
      "\"Numero\"=DWORD:FFFF ; commento\r\n"
      "@=\"predefinito\"\n"
      "[HKCR\\.vlq]\n"
      "@=\"vlqfile\"\n";
  RegistryTree tree;
  RegFile::read(file, tree, "vecchio.reg");
  // The path is in lower case while the file writes Software\Vecchio: lookup ignores case.
  const auto key = RegistryTree::find(tree.predefined(regroot::CurrentUser), u"software\\vecchio");
  ASSERT_TRUE(key);
  // Values are expected in the file's order, the default one last. The four bytes 25,41,25,00 of
  // hex(2) are widened to UTF-16, and DWORD:FFFF, with fewer than eight digits, fills the low
  // bytes as FF FF 00 00. The extra parentheses keep the macro from splitting the braces at their
  // commas.
  EXPECT_EQ((std::vector<RegistryValue>{
                {u"Città", regtype::Sz, sz(u"perché €")},
                {u"Exp", regtype::ExpandSz, sz(u"%A%")},
                {u"Lungo", regtype::Binary, {1, 2, 3, 4}},
                {u"Numero", regtype::Dword, {0xFF, 0xFF, 0, 0}},
                {u"", regtype::Sz, sz(u"predefinito")},
            }),
            key->values());
  // The file names the key by the short HKCR, and it is looked up here through the place where
  // that root's keys are kept.
  const auto classes =
      RegistryTree::find(tree.predefined(regroot::LocalMachine), u"SOFTWARE\\Classes\\.vlq");
  ASSERT_TRUE(classes);
  EXPECT_EQ(sz(u"vlqfile"), classes->value(u"")->data);
}

// The order of the sections matters. Uno gets two values and a subkey with a subkey of its own, is
// then opened again to delete one value, and last loses the subkey. The final line deletes a key
// that never existed, which must not be an error.
TEST(RegFile, ReadsDeletionsAbbreviationsAndTheAliasesOfRoots) {
  const std::string file = utf16File(
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKLM\\Software\\Uno]\r\n"
      u"\"Resta\"=\"sì\"\r\n"
      u"\"Via\"=\"no\"\r\n"
      u"# commento\r\n"
      u"[HKEY_LOCAL_MACHINE\\Software\\Uno\\Sotto\\Sotto]\r\n"
      u"[HKEY_CURRENT_CONFIG\\Display]\r\n"
      u"[HKU\\.DEFAULT]\r\n"
      u"[HKEY_LOCAL_MACHINE\\Software\\Uno]\r\n"
      u"\"via\"=-\r\n"
      u"[-HKEY_LOCAL_MACHINE\\Software\\Uno\\Sotto]\r\n"
      u"[-HKEY_LOCAL_MACHINE\\Software\\Mai stata]\r\n");
  RegistryTree tree;
  RegFile::read(file, tree, "registry.reg");
  const auto key = RegistryTree::find(tree.predefined(regroot::LocalMachine), u"SOFTWARE\\UNO");
  ASSERT_TRUE(key);
  // The value was written as "Via" and deleted as "via", so deletion ignores case too; the other
  // value is untouched.
  EXPECT_EQ((std::vector<RegistryValue>{{u"Resta", regtype::Sz, sz(u"sì")}}), key->values());
  // Deleting Sotto takes the key below it along.
  EXPECT_TRUE(key->subKeys().empty());
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::CurrentConfig), u"Display"));
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::Users), u".DEFAULT"));
  // HKEY_CURRENT_CONFIG is another way into this branch of HKEY_LOCAL_MACHINE: the key read once
  // is found by both paths.
  EXPECT_TRUE(
      RegistryTree::find(tree.predefined(regroot::LocalMachine),
                         u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Display"));
}

struct RefusedCase {
  const char* name;
  std::u16string lines;  // after the header line
  int lineNumber;
  const char* message;
  friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RegFileRefuses : public ::testing::TestWithParam<RefusedCase> {};

// The error names the file and the line; nothing is skipped in silence.
TEST_P(RegFileRefuses, ALineItCannotReadNamingTheFileAndTheLine) {
  RegistryTree tree;
  const std::u16string text =
      u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n" +
      GetParam().lines;
  try {
    RegFile::read(utf16File(text), tree, "/m/registry.reg");
    // Reached when nothing was thrown. FAIL records the failure and returns, so the handler below
    // sees just errors from the reader.
    FAIL() << "read";
  } catch (const Error& error) {
    const std::string what = error.what();
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // the message begins with the file, the line and a colon.
    EXPECT_EQ(0u, what.rfind("/m/registry.reg:" + std::to_string(GetParam().lineNumber) + ": ", 0))
        << what;
    EXPECT_NE(std::string::npos, what.find(GetParam().message)) << what;
  }
}

// The root is not counted as a level: deepKey(2) gives [HKEY_CURRENT_USER\k\k] and its line end.
std::u16string deepKey(int levels) {
  std::u16string line = u"[HKEY_CURRENT_USER";
  for (int i = 0; i < levels; ++i) line += u"\\k";
  return line + u"]\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RegFileRefuses,
    ::testing::Values(
        RefusedCase{"HexThatIsNotBytes", u"\"a\"=hex:01,zz\r\n", 4, "hex data is bytes"},
        RefusedCase{"HexContinuedWithJunk", u"\"a\"=hex:01,\\\r\n  02,zz\r\n", 5,
                    "hex data is bytes"},
        RefusedCase{"HexContinuedPastTheEnd", u"\"a\"=hex:01,\\\r\n", 4, "past the end"},
        RefusedCase{"UnknownRoot", u"[HKEY_NOWHERE\\X]\r\n", 4, "not a root key"},
        RefusedCase{"ValueOutsideAnyKey", u"[-HKEY_CURRENT_USER\\Software\\X]\r\n\"a\"=\"b\"\r\n",
                    5, "outside any key"},
        RefusedCase{"NameNeverClosed", u"\"abc\r\n", 4, "not closed"},
        RefusedCase{"UnterminatedText", u"\"a\"=\"b\r\n\"c\"=\"d\"\r\n", 4, "not closed"},
        RefusedCase{"TextWithNulEscape", u"\"a\"=\"b\\0\"\r\n", 4, "\\0"},
        RefusedCase{"TextFollowedByJunk", u"\"a\"=\"b\" c\r\n", 4, "after the value"},
        RefusedCase{"UnknownData", u"\"a\"=qualcosa\r\n", 4, "cannot read the value"},
        RefusedCase{"DwordOfNineDigits", u"\"a\"=dword:123456789\r\n", 4, "dword"},
        RefusedCase{"NoEqualsSign", u"\"a\" \"b\"\r\n", 4, "followed by ="},
        RefusedCase{"KeyNotClosed", u"[HKEY_CURRENT_USER\\Y\r\n", 4, "ends with ]"},
        RefusedCase{"DeletingARoot", u"[-HKEY_CLASSES_ROOT]\r\n", 4, "root key cannot be deleted"},
        RefusedCase{"NeitherKeyNorValue", u"\r\nqualcosa\r\n", 5, "neither"},
        RefusedCase{"KeyTooDeep", deepKey(513), 4, "deeper than 512 levels"}),
    ::vlq::test::CaseName());

// The other side of the KeyTooDeep case: 512 levels are read and 513 refused, so the two tests
// together fix the limit exactly.
TEST(RegFile, TakesAKeyAtTheDeepestLevel) {
  RegistryTree tree;
  RegFile::read(utf16File(u"Windows Registry Editor Version 5.00\r\n" + deepKey(512)), tree, "f");
  std::u16string path;
  // Leaves a backslash after the last name; the lookup accepts it and still ends at level 512, as
  // the depth below confirms.
  for (int i = 0; i < 512; ++i) path += u"k\\";
  const auto key = RegistryTree::find(tree.predefined(regroot::CurrentUser), path);
  ASSERT_TRUE(key);
  EXPECT_EQ(512u, key->depth());
}

// Four files: one that starts with a key, an empty one, one of blank lines, and one whose header
// gives another version. Each must fail with an error that names the file and the missing header.
TEST(RegFile, RefusesAFileWithoutRegeditsHeader) {
  RegistryTree tree;
  for (const std::string& file :
       {std::string("[HKEY_CURRENT_USER\\X]\r\n"), std::string(""), std::string("\r\n \r\n"),
        utf16File(u"\r\nWindows Registry Editor Version 4.00\r\n")}) {
    try {
      RegFile::read(file, tree, "r.reg");
      // Does not return, unlike FAIL, so the files after this one are still tried.
      ADD_FAILURE() << file;
    } catch (const Error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find("r.reg")) << error.what();
      EXPECT_NE(std::string::npos, std::string(error.what()).find("regedit header"))
          << error.what();
    }
  }
}

}  // namespace
}  // namespace vlq::sandbox::test
