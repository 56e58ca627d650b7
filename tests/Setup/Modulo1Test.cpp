// Modulo1 on the machine of each backend: natively on the sandbox, in the Windows build on the
// real registry and file system under Wine.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "common/ErrorModes.h"
#include "common/UninstallLog.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "support/TestMachine.h"

namespace vlq {
namespace {

// Holds a value exactly as the registry keeps it, so text includes its terminating NUL. The
// defaulted comparison covers both members: the right bytes under the wrong type still fail a
// test.
struct StoredValue {
  uint32_t type = 0;
  std::string bytes;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

// GoogleTest builds a new fixture for each test. The members below are initialised in declaration
// order, and registry, fs and key all read machine, so machine has to stay first.
class Modulo1 : public testing::Test {
 protected:
  std::unique_ptr<test::TestMachine> machine = test::newTestMachine();
  Registry& registry = machine->platform().registry;
  FileSystem& fs = machine->platform().fileSystem;
  const std::string key = machine->scratchKey();

  // Any failure to open counts as absent, not just a missing key, since only the result 0 gives
  // true.
  bool keyExists(RegKey root, const std::string& subKey) {
    RegKeyHandle handle(registry);
    return registry.openKey(root, subKey, 0, regaccess::Read, handle.out()) == 0;
  }

  // ASSERT_EQ inside a helper returns from the helper alone. If the key can't be made, the test is
  // marked as failed but its next statement still runs.
  void makeKey(RegKey root, const std::string& subKey) {
    RegKeyHandle handle(registry);
    ASSERT_EQ(
        registry.createKey(root, subKey, 0, "", 0, regaccess::AllButDelete, handle.out(), nullptr),
        0u);
  }

  // Writes a value as given, bypassing Modulo1.
  void putValue(RegKey root, const std::string& subKey, const std::string& name, uint32_t type,
                const std::string& bytes) {
    RegKeyHandle handle(registry);
    ASSERT_EQ(
        registry.createKey(root, subKey, 0, "", 0, regaccess::AllButDelete, handle.out(), nullptr),
        0u);
    // The whole string is copied, embedded NULs included, and nothing is appended. A caller that
    // wants well-formed text has to pass the terminating NUL itself.
    const std::vector<uint8_t> data(bytes.begin(), bytes.end());
    ASSERT_EQ(registry.setValue(handle.get(), name, 0, type, data), 0u);
  }

  // Reads the value back without the functions under test. A missing key and a missing value both
  // give nullopt, so a test that needs to tell them apart has to call keyExists as well.
  std::optional<StoredValue> storedValue(RegKey root, const std::string& subKey,
                                         const std::string& name) {
    RegKeyHandle handle(registry);
    if (registry.openKey(root, subKey, 0, regaccess::Read, handle.out()) != 0) return std::nullopt;
    StoredValue value;
    uint32_t size = 0;
    // The first query passes no buffer and only learns the type and the size; the second fetches
    // the bytes into a buffer of that size.
    if (registry.queryValue(handle.get(), name, &value.type, {}, &size) != 0) return std::nullopt;
    std::vector<uint8_t> data(size);
    if (registry.queryValue(handle.get(), name, nullptr, data, &size) != 0) return std::nullopt;
    // The second query gets size by pointer too, so the copy goes by what it reports and not by
    // the length of the buffer.
    value.bytes.assign(data.begin(), data.begin() + size);
    return value;
  }
};

// --- ShellFolderPath ---------------------------------------------------------------------------

TEST_F(Modulo1, ShellFolderPathOfProgramsIsAFullPathWithoutTrailingBackslash) {
  const std::string programs = ShellFolderPath(registry, "Programs");
  // Longer than a bare drive root such as "C:\". It has to be an ASSERT: on an empty string,
  // substr(1, 2) would throw and back() would be undefined.
  ASSERT_GT(programs.size(), 3u);
  EXPECT_EQ(programs.substr(1, 2), ":\\") << programs;
  EXPECT_NE(programs.back(), '\\') << programs;
  EXPECT_EQ(programs.find('\0'), std::string::npos) << "the terminating NUL came back";
  EXPECT_EQ(ShellFolderPath(registry, "programs"), programs);  // value names ignore case
#ifndef _WIN32
  // Only the sandbox has a fixed folder to compare with. Under Wine the path depends on the
  // registry found there, so just its form is checked.
  EXPECT_EQ(programs, "C:\\WINDOWS\\Menu Avvio\\Programmi");
#endif
}

TEST_F(Modulo1, ShellFolderPathOfAMissingNameIsEmpty) {
  // The scratch key's name is appended to make it unlikely that a real registry holds a value of
  // this name.
  EXPECT_EQ(ShellFolderPath(registry, "No Such Folder " + key), "");
}

TEST_F(Modulo1, ShellFolderPathTakesOnlyTextValuesOfTheShellFoldersKey) {
#ifdef _WIN32
  GTEST_SKIP() << "would change the shell folders of the machine's user";
#else
  // The explicit length keeps the terminating NUL, which a plain literal would lose: 22 bytes of
  // text and the NUL make 23. The byte 0xE0 checks that a character outside ASCII comes back
  // unchanged.
  putValue(regroot::CurrentUser, kShellFoldersKey, "Programs", regtype::Sz,
           std::string("D:\\Altrove\\Programmi \xE0\0", 23));
  EXPECT_EQ(ShellFolderPath(registry, "Programs"), "D:\\Altrove\\Programmi \xE0");
  // The same value name now holds expandable text. The result is empty, neither the expanded path
  // nor the raw text with its percent signs.
  putValue(regroot::CurrentUser, kShellFoldersKey, "Programs", regtype::ExpandSz,
           std::string("%USERPROFILE%\\Programs\0", 23));
  EXPECT_EQ(ShellFolderPath(registry, "Programs"), "");
#endif
}

// --- ClassDefaultValue -------------------------------------------------------------------------

TEST_F(Modulo1, ClassDefaultValueReadsOnlyATextDefaultValue) {
  // Each subkey isolates one reason for a result. "blank" holds only a terminating NUL, and
  // "named" exists but has no default value, because its one value is called "other".
  putValue(regroot::ClassesRoot, key + "\\text", "", regtype::Sz, std::string("txtfile\0", 8));
  putValue(regroot::ClassesRoot, key + "\\italian", "", regtype::Sz, "Perché"_ansi + '\0');
  putValue(regroot::ClassesRoot, key + "\\blank", "", regtype::Sz, std::string("\0", 1));
  putValue(regroot::ClassesRoot, key + "\\expand", "", regtype::ExpandSz, std::string("%x%\0", 4));
  putValue(regroot::ClassesRoot, key + "\\dword", "", regtype::Dword, std::string("\1\0\0\0", 4));
  putValue(regroot::ClassesRoot, key + "\\named", "other", regtype::Sz, std::string("x\0", 2));

  EXPECT_EQ(ClassDefaultValue(registry, key + "\\text"), "txtfile");
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\italian"), "Perché"_ansi);
  // From here on five different causes give the same empty string: blank text, expandable text, a
  // number, no default value and no key. A caller can't tell them apart by the result.
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\blank"), "");
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\expand"), "");
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\dword"), "");
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\named"), "");  // default value not set
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\missing"), "");
}

// --- CreateRegistryKey -------------------------------------------------------------------------

TEST_F(Modulo1, CreateRegistryKeyMakesTheWholePathAndKeepsWhatExists) {
  CreateRegistryKey(registry, key + "\\Mio\\Editor\\Opzioni", regroot::CurrentUser);
  EXPECT_TRUE(keyExists(regroot::CurrentUser, key + "\\Mio"));
  EXPECT_TRUE(keyExists(regroot::CurrentUser, key + "\\Mio\\Editor\\Opzioni"));

  // Puts a value into a key that also has a subkey. Creating that key a second time must leave
  // both in place.
  putValue(regroot::CurrentUser, key + "\\Mio", "Tieni", regtype::Sz, std::string("si\0", 3));
  CreateRegistryKey(registry, key + "\\Mio", regroot::CurrentUser);
  EXPECT_EQ(storedValue(regroot::CurrentUser, key + "\\Mio", "Tieni"),
            (StoredValue{regtype::Sz, std::string("si\0", 3)}));
  EXPECT_TRUE(keyExists(regroot::CurrentUser, key + "\\Mio\\Editor\\Opzioni"));
}

// --- SetRegistryValue and WriteRegistryValue ---------------------------------------------------

struct WriteCase {
  uint32_t type;
  // What the caller passes in. Text and numbers are both allowed for every type in the table, so
  // the conversion is tested in both directions.
  TextOrNumber value;
  // The bytes expected in the registry, with the terminating NUL for text.
  std::string bytes;
};

TEST_F(Modulo1, SetRegistryValueWritesTheBytesOfEachType) {
  // Numbers are stored low byte first: four bytes for Dword, only the lowest three for Binary. So
  // 258, which is 0x0102, becomes 02 01 00, and 0x12345678 becomes 78 56 34 and loses its top byte
  // 0x12. Text is converted to a number for these two types, a number to text for Sz.
  const WriteCase cases[] = {
      {regtype::Dword, 1, std::string("\x01\x00\x00\x00", 4)},
      {regtype::Binary, 1, std::string("\x01\x00\x00", 3)},
      {regtype::Sz, "abc", std::string("abc\0", 4)},
      {regtype::Dword, "10", std::string("\x0A\x00\x00\x00", 4)},
      {regtype::Binary, "258", std::string("\x02\x01\x00", 3)},
      {regtype::Dword, -1, std::string("\xFF\xFF\xFF\xFF", 4)},
      {regtype::Binary, " -2", std::string("\xFE\xFF\xFF", 3)},
      {regtype::Binary, 0x12345678, std::string("\x78\x56\x34", 3)},
      {regtype::Dword, 2147483647, std::string("\xFF\xFF\xFF\x7F", 4)},
      {regtype::Sz, 10, std::string("10\0", 3)},
      {regtype::Sz, "", std::string("\0", 1)},
      {regtype::Sz, "C:\\Programmi\\Città"_ansi, "C:\\Programmi\\Città"_ansi + '\0'},
  };
  // Needed first, because SetRegistryValue does not create a missing key and would silently write
  // nothing.
  CreateRegistryKey(registry, key, regroot::CurrentUser);
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own value name, so bytes left by an earlier case can't make a later one
    // pass.
    const std::string name = "Valore" + std::to_string(n++);
    SetRegistryValue(registry, regroot::CurrentUser, key, name, c.value, c.type);
    EXPECT_EQ(storedValue(regroot::CurrentUser, key, name), (StoredValue{c.type, c.bytes}))
        << "type " << c.type << ", value " << c.value.asText();
  }
}

// An empty name addresses the key's default value, the one ClassDefaultValue reads. The second
// write has to replace the first, as it does when a file extension is given another type.
TEST_F(Modulo1, SetRegistryValueWithAnEmptyNameSetsTheDefaultValueAndReplaces) {
  CreateRegistryKey(registry, key + "\\.xyz", regroot::ClassesRoot);
  SetRegistryValue(registry, regroot::ClassesRoot, key + "\\.xyz", "", "oldtype", regtype::Sz);
  SetRegistryValue(registry, regroot::ClassesRoot, key + "\\.xyz", "", "xyzfileA", regtype::Sz);
  EXPECT_EQ(ClassDefaultValue(registry, key + "\\.xyz"), "xyzfileA");
}

// The result 0 does not prove that anything was stored: an unsupported type gives it just as a
// successful write does.
TEST_F(Modulo1, WriteRegistryValueOfAnotherTypeWritesNothingAndGivesZero) {
  makeKey(regroot::CurrentUser, key);
  // WriteRegistryValue works on a key that is already open, whereas SetRegistryValue takes a root
  // and a path.
  RegKeyHandle open(registry);
  ASSERT_EQ(registry.openKey(regroot::CurrentUser, key, 0, regaccess::AllButDelete, open.out()),
            0u);
  for (const uint32_t type : {regtype::None, regtype::ExpandSz, regtype::MultiSz, 11u}) {
    EXPECT_EQ(WriteRegistryValue(registry, open.get(), "Nulla", type, "abc"), 0u);
    EXPECT_EQ(storedValue(regroot::CurrentUser, key, "Nulla"), std::nullopt) << "type " << type;
  }
  // The counterpart to the loop: the same handle and text do store a value as Sz, so the missing
  // values above are due to their type and not to the handle.
  EXPECT_EQ(WriteRegistryValue(registry, open.get(), "Testo", regtype::Sz, "abc"), 0u);
  EXPECT_TRUE(storedValue(regroot::CurrentUser, key, "Testo"));
}

TEST_F(Modulo1, ValueThatIsNoNumberThrowsAndWritesNothing) {
  CreateRegistryKey(registry, key, regroot::CurrentUser);
  EXPECT_THROW(SetRegistryValue(registry, regroot::CurrentUser, key, "N", "abc", regtype::Dword),
               ConversionError);
  // 4294967296 is 2 to the power of 32, one more than 32 bits can hold. It is refused even for
  // Binary, which would keep only its three low bytes, rather than being cut down to zero.
  EXPECT_THROW(
      SetRegistryValue(registry, regroot::CurrentUser, key, "N", "4294967296", regtype::Binary),
      ConversionError);
  EXPECT_THROW(SetRegistryValue(registry, regroot::CurrentUser, key, "N", "", regtype::Dword),
               ConversionError);
  // All three failed calls used the name N, so one look shows that none of them left a partial
  // value.
  EXPECT_EQ(storedValue(regroot::CurrentUser, key, "N"), std::nullopt);
  // The key was closed on the way out: it can be written again.
  SetRegistryValue(registry, regroot::CurrentUser, key, "N", "7", regtype::Dword);
  EXPECT_EQ(storedValue(regroot::CurrentUser, key, "N"),
            (StoredValue{regtype::Dword, std::string("\x07\x00\x00\x00", 4)}));
}

TEST_F(Modulo1, SetRegistryValueOnAMissingKeyDoesNothing) {
  EXPECT_NO_THROW(
      SetRegistryValue(registry, regroot::CurrentUser, key + "\\Manca", "V", "x", regtype::Sz));
  // Nothing is converted either when there is no key to write into.
  EXPECT_NO_THROW(
      SetRegistryValue(registry, regroot::CurrentUser, key + "\\Manca", "V", "x", regtype::Dword));
  // Writing must not bring the key into being as a side effect; that is left to CreateRegistryKey.
  EXPECT_FALSE(keyExists(regroot::CurrentUser, key + "\\Manca"));
}

// --- MakeDirLogged -----------------------------------------------------------------------------

TEST_F(Modulo1, MakeDirLoggedRecordsOnlyTheFoldersItCreates) {
  // Names are appended directly below, so this path has to end in a backslash.
  const std::string scratch = machine->scratchFolder();
  const std::string logPath = scratch + UninstallLog::kFileName;
  UninstallLog log;
  log.open(fs, logPath);

  // The first three characters are the drive root, such as "C:\".
  const std::string drive = scratch.substr(0, 3);
  const std::string created = scratch + "Nuova\\";
  const std::string inside = created + "Città"_ansi + "\\";
  MakeDirLogged(fs, log, drive);                       // exists: no record
  MakeDirLogged(fs, log, scratch);                     // exists: no record
  MakeDirLogged(fs, log, created);                     // new: one record
  MakeDirLogged(fs, log, created);                     // exists now: no record
  // "Manca" does not exist, so "Sotto" can't be made inside it. The call still returns normally
  // and its record stays in the log, so a record alone does not prove that a folder was created.
  MakeDirLogged(fs, log, scratch + "Manca\\Sotto\\");  // nothing there: a record, no folder
  MakeDirLogged(fs, log, inside);                      // new: one record
  log.close();

  // Six calls leave three records, in call order. Each is the letter d, the path as passed with
  // its trailing backslash, and CR LF.
  EXPECT_EQ(fs.readFile(logPath),
            "d" + created + "\r\nd" + scratch + "Manca\\Sotto\\\r\nd" + inside + "\r\n");
  // attributes throws for a path that does not exist, so this checks both that the folder is there
  // and that it is a folder.
  EXPECT_NE(fs.attributes(created) & fileattr::Directory, 0u);
  EXPECT_NE(fs.attributes(inside) & fileattr::Directory, 0u);
  EXPECT_THROW(fs.attributes(scratch + "Manca\\"), PlatformError);
}

// The record comes first: without a log that takes it, the folder is not made, and the failure is
// not swallowed.
TEST_F(Modulo1, MakeDirLoggedWithoutAnOpenLogFailsFatallyAndMakesNothing) {
  const std::string folder = machine->scratchFolder() + "SenzaLog\\";
  UninstallLog notOpen;
  EXPECT_THROW(MakeDirLogged(fs, notOpen, folder), FatalFailure);
  EXPECT_THROW(fs.attributes(folder), PlatformError);
}

}  // namespace
}  // namespace vlq
