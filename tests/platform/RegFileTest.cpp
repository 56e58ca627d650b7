// The registry file: each kind of value as regedit 5.00 writes it, the file's layout, what the
// reader takes from UTF-16 and 8-bit files, and the exact round trip of every value.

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

Bytes bytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

std::shared_ptr<RegistryKey> keyAt(RegistryTree& tree, RegKey root, const std::string& path) {
  return RegistryTree::create(tree.predefined(root), path);
}

struct WriteCase {
  const char* name;
  RegistryValue value;
  std::string line;  // UTF-8
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class RegFileValueLine : public ::testing::TestWithParam<WriteCase> {};

TEST_P(RegFileValueLine, IsWrittenAsRegeditWritesIt) {
  RegistryTree tree;
  const RegistryValue& value = GetParam().value;
  keyAt(tree, regroot::CurrentUser, "Software\\T")->setValue(value.name, value.type, value.data);
  EXPECT_EQ(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\T]\r\n" +
          GetParam().line + "\r\n\r\n",
      utf16FileText(RegFile::write(tree)));
}

Bytes counting(int count) {
  Bytes data;
  for (int i = 0; i < count; ++i) data.push_back(static_cast<uint8_t>(i));
  return data;
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegFileValueLine,
    ::testing::Values(
        WriteCase{"Text",
                  {"Nome", regtype::Sz, bytes("C:\\Programmi\\Città\0"_ansi)},
                  "\"Nome\"=\"C:\\\\Programmi\\\\Città\""},
        WriteCase{
            "DefaultValue", {"", regtype::Sz, bytes(std::string("txtfile", 8))}, "@=\"txtfile\""},
        WriteCase{"QuotesAndBackslashes",
                  {"a\\b\"c", regtype::Sz, bytes(std::string("say \"hi\"\\", 10))},
                  "\"a\\\\b\\\"c\"=\"say \\\"hi\\\"\\\\\""},
        WriteCase{
            "CodePageLetters", {"àèòù"_ansi, regtype::Sz, bytes("€ È\0"_ansi)}, "\"àèòù\"=\"€ È\""},
        WriteCase{"NameWithLineBreak",
                  {"a\r\nb", regtype::Sz, bytes(std::string("x", 2))},
                  "\"a\\r\\nb\"=\"x\""},
        WriteCase{"Dword", {"N", regtype::Dword, {0x0A, 0, 0, 0}}, "\"N\"=dword:0000000a"},
        WriteCase{"NegativeDword",
                  {"M", regtype::Dword, {0xFF, 0xFF, 0xFF, 0xFF}},
                  "\"M\"=dword:ffffffff"},
        WriteCase{"DwordOfThreeBytes", {"D", regtype::Dword, {1, 2, 3}}, "\"D\"=hex(4):01,02,03"},
        WriteCase{"Binary", {"B", regtype::Binary, {0x01, 0x00, 0xFF}}, "\"B\"=hex:01,00,ff"},
        WriteCase{"EmptyBinary", {"B", regtype::Binary, {}}, "\"B\"=hex:"},
        WriteCase{"ExpandString",
                  {"E", regtype::ExpandSz, bytes(std::string("%A%", 4))},
                  "\"E\"=hex(2):25,00,41,00,25,00,00,00"},
        WriteCase{"MultiString",
                  {"L", regtype::MultiSz, bytes(std::string("à\0\0"_ansi))},
                  "\"L\"=hex(7):e0,00,00,00,00,00"},
        WriteCase{"TextWithoutNul", {"S", regtype::Sz, bytes("ab")}, "\"S\"=hex(1):61,00,62,00"},
        WriteCase{"TextWithLineBreak",
                  {"S", regtype::Sz, bytes(std::string("a\nb", 4))},
                  "\"S\"=hex(1):61,00,0a,00,62,00,00,00"},
        WriteCase{"TextWithTwoNuls",
                  {"S", regtype::Sz, bytes(std::string("a\0\0", 3))},
                  "\"S\"=hex(1):61,00,00,00,00,00"},
        WriteCase{"EmptyText", {"S", regtype::Sz, {}}, "\"S\"=hex(1):"},
        WriteCase{"NoType", {"Z", regtype::None, {}}, "\"Z\"=hex(0):"},
        WriteCase{
            "Qword", {"Q", 11, {1, 0, 0, 0, 0, 0, 0, 0}}, "\"Q\"=hex(b):01,00,00,00,00,00,00,00"},
        // Lines as Wine's regedit breaks them: after the byte that reaches column 77.
        WriteCase{"LongBinary",
                  {"long", regtype::Binary, counting(48)},
                  "\"long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,"
                  "15,\\\r\n"
                  "  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,"
                  "2e,\\\r\n"
                  "  2f"},
        WriteCase{"LongNameLongBinary",
                  {"a very long name of value to see how the wrapping is done", regtype::Binary,
                   counting(32)},
                  "\"a very long name of value to see how the wrapping is done\"=hex:00,01,02,03,"
                  "04,\\\r\n"
                  "  05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18,19,1a,1b,1c,"
                  "1d,\\\r\n"
                  "  1e,1f"}),
    ::vlq::test::CaseName());

TEST(RegFile, ListsEveryKeyInOrderAndARootOnlyForItsOwnValues) {
  RegistryTree tree;
  keyAt(tree, regroot::LocalMachine, "SOFTWARE\\zeta");
  keyAt(tree, regroot::LocalMachine, "SOFTWARE\\Alfa\\Vuota");
  keyAt(tree, regroot::LocalMachine, "software\\beta")->setValue("v", regtype::Dword, {1, 0, 0, 0});
  keyAt(tree, regroot::ClassesRoot, ".txt")->setValue("", regtype::Sz, bytes(std::string("t", 2)));
  tree.predefined(regroot::Users)->setValue("r", regtype::Binary, {7});
  EXPECT_EQ(
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Alfa]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Alfa\\Vuota]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\beta]\r\n\"v\"=dword:00000001\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.txt]\r\n@=\"t\"\r\n"
      "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\zeta]\r\n"
      "\r\n[HKEY_USERS]\r\n\"r\"=hex:07\r\n"
      "\r\n",
      utf16FileText(RegFile::write(tree)));
}

// Two trees hold the same keys, in the same case, with the same values byte for byte.
void expectSameKeys(const RegistryKey& expected, const RegistryKey& actual) {
  const std::string path = RegistryTree::fullPath(expected);
  EXPECT_EQ(expected.name(), actual.name()) << path;
  EXPECT_EQ(expected.values(), actual.values()) << path;
  ASSERT_EQ(expected.subKeys().size(), actual.subKeys().size()) << path;
  for (std::size_t i = 0; i < expected.subKeys().size(); ++i)
    expectSameKeys(*expected.subKeys()[i], *actual.subKeys()[i]);
}

void expectSameTrees(const RegistryTree& expected, const RegistryTree& actual) {
  for (std::size_t i = 0; i < expected.roots().size(); ++i)
    expectSameKeys(*expected.roots()[i], *actual.roots()[i]);
}

TEST(RegFile, EveryValueComesBackExactly) {
  RegistryTree tree;
  const auto key = keyAt(tree, regroot::CurrentUser, "Software\\Perché\\[Chiave] \"strana\""_ansi);
  std::string everyByte;
  for (int i = 1; i < 256; ++i) everyByte += static_cast<char>(i);
  key->setValue("", regtype::Sz, bytes(everyByte + '\0'));
  key->setValue("à\\\"è\r\n;ò=ù"_ansi, regtype::Sz, bytes("più\0"_ansi));
  key->setValue("senza NUL", regtype::Sz, bytes("abc"));
  key->setValue("vuoto", regtype::Sz, {});
  key->setValue("due NUL", regtype::Sz, bytes(std::string("x\0\0", 3)));
  key->setValue("exp", regtype::ExpandSz, bytes(everyByte));
  key->setValue("multi", regtype::MultiSz, bytes(std::string("uno\0due\0\0", 9)));
  key->setValue("dword", regtype::Dword, {0x78, 0x56, 0x34, 0x12});
  key->setValue("dword corto", regtype::Dword, {1});
  key->setValue("bin", regtype::Binary, bytes(everyByte));
  key->setValue("tipo strano", 0x12345, {9, 8});
  keyAt(tree, regroot::LocalMachine, "SOFTWARE\\Vuota");
  keyAt(tree, regroot::ClassesRoot, ".vlq")->setValue("", regtype::Sz, bytes("vlqfile\0"_ansi));

  RegistryTree read;
  RegFile::read(RegFile::write(tree), read);
  expectSameTrees(tree, read);
}

// An 8-bit file: REGEDIT4's header, code-page text, hex data of the string types as code-page
// bytes.
TEST(RegFile, ReadsAnEightBitFile) {
  const std::string file =
      "REGEDIT4\r\n"
      "\r\n"
      "; commento\r\n"
      "[HKEY_CURRENT_USER\\Software\\Vecchio]\r\n"
      "\"Città\"=\"perché\"\r\n"_ansi
      "\"Exp\"=hex(2):25,41,25,00\r\n"
      "\"Lungo\"=hex:01,02,\\\r\n"
      "  03,04\r\n"
      "\"Numero\"=DWORD:0000FFFF\r\n"
      "@=\"predefinito\"\n"
      "[HKCR\\.vlq]\n"
      "@=\"vlqfile\"\n";
  RegistryTree tree;
  RegFile::read(file, tree);
  const auto key = RegistryTree::find(tree.predefined(regroot::CurrentUser), "software\\vecchio");
  ASSERT_TRUE(key);
  EXPECT_EQ((std::vector<RegistryValue>{
                {"Città"_ansi, regtype::Sz, bytes("perché\0"_ansi)},
                {"Exp", regtype::ExpandSz, bytes(std::string("%A%", 4))},
                {"Lungo", regtype::Binary, {1, 2, 3, 4}},
                {"Numero", regtype::Dword, {0xFF, 0xFF, 0, 0}},
                {"", regtype::Sz, bytes(std::string("predefinito", 12))},
            }),
            key->values());
  const auto classes =
      RegistryTree::find(tree.predefined(regroot::LocalMachine), "SOFTWARE\\Classes\\.vlq");
  ASSERT_TRUE(classes);
  EXPECT_EQ(bytes(std::string("vlqfile", 8)), classes->value("")->data);
}

std::string utf16File(const std::string& ansiText) {
  return "\xFF\xFE" + utf16ToLittleEndian(ansiToUtf16(ansiText));
}

TEST(RegFile, ReadsAUtf16FileWithDeletionsAbbreviationsAndLinesItSkips) {
  const std::string file = utf16File(
      "Windows Registry Editor Version 5.00\r\n\r\n"
      "[HKLM\\Software\\Uno]\r\n"
      "\"Resta\"=\"sì\"\r\n"_ansi
      "\"Via\"=\"no\"\r\n"
      "\"Exp\"=hex(2):25,00,e8,00,25,00,00,00\r\n"
      "\"Rotto\"=qualcosa\r\n"
      "\"RottoLungo\"=hex:01,zz,\\\r\n"
      "  02,03\r\n"
      "\"Dopo\"=hex:0a ; commento\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Uno\\Sotto\\Sotto]\r\n"
      "[HKEY_CURRENT_CONFIG\\Display]\r\n"
      "[HKU\\.DEFAULT]\r\n"
      "[HKEY_NOWHERE\\X]\r\n"
      "\"Perso\"=\"x\"\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Uno]\r\n"
      "\"Via\"=-\r\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Uno\\Sotto]\r\n");
  RegistryTree tree;
  RegFile::read(file, tree);
  const auto key = RegistryTree::find(tree.predefined(regroot::LocalMachine), "SOFTWARE\\UNO");
  ASSERT_TRUE(key);
  EXPECT_EQ((std::vector<RegistryValue>{
                {"Resta", regtype::Sz, bytes("sì\0"_ansi)},
                {"Exp", regtype::ExpandSz, bytes("%è%\0"_ansi)},
                {"Dopo", regtype::Binary, {0x0A}},
            }),
            key->values());
  EXPECT_TRUE(key->subKeys().empty());
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::CurrentConfig), "Display"));
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::Users), ".DEFAULT"));
  EXPECT_TRUE(RegistryTree::find(tree.predefined(regroot::LocalMachine),
                                 "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Display"));
}

TEST(RegFile, RefusesAFileWithoutRegeditsHeader) {
  RegistryTree tree;
  for (const std::string& file : {std::string("[HKEY_CURRENT_USER\\X]\r\n"), std::string(""),
                                  utf16File("Windows Registry Editor Version 4.00\r\n")})
    EXPECT_THROW(RegFile::read(file, tree), Error) << file;
}

}  // namespace
}  // namespace vlq::sandbox::test
