// The package check on a small valid package and on mutations of it, each a one-line change to
// one file: the check reports the finding at its file, line and field; for some, an install of
// the mutated package on the sandbox shows what the finding says setup does.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Pack/check/CheckPackage.h"
#include "Setup/install/InstallTestRun.h"
#include "Setup/wizard/SetupTestRun.h"
#include "platform/Registry.h"
#include "support/HostFiles.h"
#include "support/TestBitmap.h"

namespace vlq::pack {

// GoogleTest finds PrintTo through the namespace of the argument's type, so this one stands in
// vlq::pack itself; inside the unnamed namespace below it would not be found, and failures would
// not show findings in their formatted form.
void PrintTo(const Finding& f, std::ostream* os) {
  *os << formatFinding(f);
}

namespace {

using Files = std::map<std::string, std::string>;

// A text editor's package: two files (one in a sub-folder, installed by the first type only), a
// group shortcut, an extension, a DWORD value, two install types. setup.in1 has a field a line.
Files validPackage() {
  return {
      {"setup.in1",
       "0\r\n\"Blocco note\"\r\n\"1.0\"\r\n\"Demo\"\r\n\"Gruppo\"\r\n0\r\n2\r\n1\r\n1\r\n1\r\n"
       "\"Completa\"\r\n\"Minima\"\r\n\"\"\r\n1\r\n0\r\n0\r\n"},
      {"setup.tx_", "Descrizione\r\ndel programma\r\n"},
      {"setup.fig", test::smallBitmap()},
      {"Setup.f", "0,\"nota.exe\",\"p\\\",6\r\n1,\"esempio.nota\",\"p\\Esempi\\\",0\r\n"},
      {"file 0.setup", "MZ editor"},
      {"file 1.setup", "esempio"},
      {"Setup.l", "0,\"Blocco note\",\"\",\"\"\r\n"},
      {"setup.es", "0,\".nota\",\"Nota\",0,\"\",\"open\",\"%1\",\"\",\"\",\"\",\"\"\r\n"},
      {"setup.r", "1,\"Software\\Blocco\",\"Righe\",\"10\",1\r\n"},
      {"Un.e", "MZ uninstaller"},
      {"setup.exe", "MZ setup"},
  };
}

// The headers of a 32-bit Windows program (the DOS header, "PE\0\0", the file header and the
// optional header with its 16 data directories), signed when its security directory has a size.
std::string portableExecutable(bool isSigned) {
  std::string bytes(0x40 + 4 + 20 + 224, '\0');
  const auto put = [&](std::size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> 8 * i);
  };
  bytes.replace(0, 2, "MZ");
  put(0x3C, 0x40, 4);
  bytes.replace(0x40, 4, std::string("PE\0\0", 4));
  put(0x44, 0x14C, 2);     // i386
  put(0x44 + 16, 224, 2);  // the optional header's size
  const std::size_t optional = 0x44 + 20;
  put(optional, 0x10B, 2);    // PE32
  put(optional + 92, 16, 4);  // data directories
  if (isSigned) {
    put(optional + 96 + 4 * 8, 0x1000, 4);  // the certificate table's offset and size
    put(optional + 96 + 4 * 8 + 4, 0x800, 4);
  }
  return bytes;
}

// A change to the package: line `line` of `file` becomes `text`, or goes when text is nullopt;
// line 0 replaces the whole file, or removes it.
struct Mutation {
  std::string file;
  int line;
  std::optional<std::string> text;
};

Files mutated(const Mutation& m) {
  Files files = validPackage();
  if (m.line == 0) {
    if (m.text)
      files[m.file] = *m.text;
    else
      files.erase(m.file);
    return files;
  }
  std::string& bytes = files.at(m.file);
  std::size_t start = 0;
  for (int i = 1; i < m.line; ++i) start = bytes.find("\r\n", start) + 2;
  const std::size_t end = bytes.find("\r\n", start);
  // A replaced line keeps its line end. An erased one loses it too, so the lines after it move up
  // by one and no blank line is left.
  if (m.text)
    bytes.replace(start, end - start, *m.text);
  else
    bytes.erase(start, end + 2 - start);
  return files;
}

// A package folder of the test's own, removed at the end.
class PackageDir {
 public:
  explicit PackageDir(const Files& files) {
    for (const auto& [name, bytes] : files)
      std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
  }
  const std::filesystem::path& path() const { return folder_.path(); }

 private:
  test::TemporaryFolder folder_{"vlq-pack-check"};
};

std::vector<Finding> check(const Files& files) {
  const PackageDir dir(files);
  return checkPackage(dir.path());
}

// The baseline of the mutation tests: were the valid package to give findings itself, a row could
// pass without its mutation having caused anything.
TEST(CheckPackage, TheValidPackageChecksClean) {
  EXPECT_EQ(check(validPackage()), std::vector<Finding>{});
}

TEST(CheckPackage, SignedProgramsCheckClean) {
  Files files = validPackage();
  files["setup.exe"] = files["Un.e"] = portableExecutable(true);
  EXPECT_EQ(check(files), std::vector<Finding>{});
}

TEST(CheckPackage, RecordsMayShareALineOrSpanLines) {
  // Setup.f's two records on one line; setup.r's record a field a line.
  Files files = validPackage();
  // A record of Setup.f is four fields, so the 1 after the 6 begins the second record although no
  // line end stands between them.
  files["Setup.f"] = "0,\"nota.exe\",\"p\\\",6,1,\"esempio.nota\",\"p\\Esempi\\\",0\r\n";
  // Here the line ends part the five fields of a single record, where commas did before.
  files["setup.r"] = "1\r\n\"Software\\Blocco\"\r\n\"Righe\"\r\n\"10\"\r\n1\r\n";
  EXPECT_EQ(check(files), std::vector<Finding>{});
}

TEST(CheckPackage, ReportsEveryFindingInFileAndLineOrder) {
  // Two mistakes in Setup.f, given the later line first, and one in setup.in1.
  Files files = validPackage();
  // The file numbers and names still match the package, so the swapped order itself is no mistake.
  // The first record lacks the backslash that closes its sub-path, and the second has its
  // destination code in the wrong case.
  files["Setup.f"] = "1,\"esempio.nota\",\"p\\Esempi\",0\r\n0,\"nota.exe\",\"P\\\",6\r\n";
  // The trailing 2 in the search, which is FileCount, singles out the 0 of BackdropScheme from the
  // other zeros. Five characters, "\r\n0\r\n", are replaced, so the 2 stays.
  files["setup.in1"].replace(files["setup.in1"].find("\r\n0\r\n2"), 5, "\r\n9\r\n");
  std::vector<std::string> lines;
  for (const Finding& f : check(files)) lines.push_back(formatFinding(f));
  // Stops here on another count, because the lines are indexed below; it also shows that nothing
  // else was reported.
  ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
  // setup.in1 comes first although the map holds Setup.f before it, capital S sorting before small
  // s: the order is the check's own and not that of the names.
  EXPECT_TRUE(lines[0].starts_with("setup.in1:6:BackdropScheme: warning: 9 is no colour scheme"))
      << lines[0];
  EXPECT_TRUE(lines[1].starts_with("Setup.f:1:FileDestination: error: the sub-path \"Esempi\""))
      << lines[1];
  EXPECT_TRUE(
      lines[2].starts_with("Setup.f:2:FileDestination: error: destination code of the wrong case"))
      << lines[2];
}

struct Row {
  const char* name;
  Mutation mutation;
  const char* file;
  int line;
  const char* field;
  Severity severity;
  const char* id;
  // Left empty it matches whatever the text, since an empty string is found at position 0.
  const char* says = "";  // a part of the finding's text
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

class MutatedPackage : public testing::TestWithParam<Row> {};

TEST_P(MutatedPackage, IsReportedAtItsFileLineAndField) {
  const Row& row = GetParam();
  const auto findings = check(mutated(row.mutation));
  bool found = false;
  for (const Finding& f : findings)
    found = found || (f.file == row.file && f.line == row.line && f.field == row.field &&
                      f.severity == row.severity && f.id == row.id &&
                      f.text.find(row.says) != std::string::npos);
  EXPECT_TRUE(found) << testing::PrintToString(findings);
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
constexpr Severity N = Severity::Note;

const Row kRows[] = {
    Row{"SubPathWithoutBackslash",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\Esempi\",0"},
        "Setup.f",
        2,
        "FileDestination",
        E,
        "sub-path-backslash"},
    Row{"SettingsFieldMissing",
        {"setup.in1", 2, std::nullopt},
        "setup.in1",
        10,
        "InstallTypeCount",
        E,
        "bad-number"},
    Row{"CountOutOfRange", {"setup.in1", 7, "40000"}, "setup.in1", 7, "FileCount", E, "bad-number"},
    Row{"CountBeyondEveryInteger",
        {"setup.in1", 7, "1e43"},
        "setup.in1",
        7,
        "FileCount",
        E,
        "bad-number"},
    Row{"FlagNoFlag",
        {"setup.in1", 15, "\"sì\""},
        "setup.in1",
        15,
        "ShowContract",
        E,
        "not-a-flag"},
    Row{"CountDisagreesWithItsList",
        {"setup.in1", 7, "3"},
        "setup.in1",
        7,
        "FileCount",
        W,
        "count-mismatch",
        "Setup.f has 2 records"},
    Row{"DataFileNamedByNoRecord",
        {"file 7.setup", 0, "left by an earlier build"},
        "file 7.setup",
        0,
        "data file",
        W,
        "unnamed-data-file"},
    Row{"PictureOutOfShape",
        {"setup.fig", 0, test::bitmap(1, 1)},
        "setup.fig",
        0,
        "picture",
        W,
        "picture-proportions"},
    Row{"SetupProgramMissing",
        {"setup.exe", 0, std::nullopt},
        "setup.exe",
        0,
        "setup",
        E,
        "missing-file"},
    Row{"SetupProgramNoExecutable",
        {"setup.exe", 0, "setup"},
        "setup.exe",
        0,
        "setup",
        E,
        "not-executable"},
    Row{"ProgramFolderTooLong",
        {"setup.in1", 4, '"' + std::string(250, 'f') + '"'},
        "setup.in1",
        4,
        "DefaultFolderName",
        E,
        "too-long"},
    Row{"DataFileMissing",
        {"file 1.setup", 0, std::nullopt},
        "Setup.f",
        2,
        "FileNumber",
        E,
        "missing-file"},
    Row{"RecordCutShort",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\Esempi\\\""},
        "Setup.f",
        2,
        "FileKind",
        E,
        "cut-short"},
    Row{"RecordNumberNoNumber",
        {"Setup.f", 1, "uno,\"nota.exe\",\"p\\\",6"},
        "Setup.f",
        1,
        "FileNumber",
        E,
        "bad-number"},
    Row{"KindNoTypeAccepts",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\Esempi\\\",3"},
        "Setup.f",
        2,
        "FileKind",
        W,
        "never-installed"},
    Row{"ShortcutTargetNoFile",
        {"Setup.l", 1, "7,\"Blocco note\",\"\",\"\""},
        "Setup.l",
        1,
        "ShortcutTarget",
        E,
        "unknown-target"},
    Row{"ShortcutTargetNotInstalled",
        {"Setup.f", 1, "0,\"nota.exe\",\"p\\\",3"},
        "Setup.l",
        1,
        "ShortcutTarget",
        W,
        "never-installed"},
    Row{"RootCodeOutsideTable",
        {"setup.r", 1, "5,\"Software\\Blocco\",\"Righe\",\"10\",1"},
        "setup.r",
        1,
        "RootCode",
        E,
        "unknown-root"},
    Row{"TypeCodeOutsideTable",
        {"setup.r", 1, "1,\"Software\\Blocco\",\"Righe\",\"10\",4"},
        "setup.r",
        1,
        "TypeCode",
        E,
        "unknown-type"},
    Row{"DwordNoNumber",
        {"setup.r", 1, "1,\"Software\\Blocco\",\"Righe\",\"uno\",1"},
        "setup.r",
        1,
        "ValueData",
        E,
        "bad-number"},
    Row{"ExtensionWithoutDot",
        {"setup.es", 1, "0,\"nota\",\"Nota\",0,\"\",\"open\",\"%1\",\"\",\"\",\"\",\"\""},
        "setup.es",
        1,
        "Extension",
        E,
        "extension-dot"},
    Row{"ShortcutNameWithColon",
        {"Setup.l", 1, "0,\"Blocco: note\",\"\",\"\""},
        "Setup.l",
        1,
        "ShortcutName",
        E,
        "windows-name"},
    Row{"ShortcutNameDevice",
        {"Setup.l", 1, "0,\"aux\",\"\",\"\""},
        "Setup.l",
        1,
        "ShortcutName",
        E,
        "windows-name"},
    Row{"ShortcutRecordCutShort",
        {"Setup.l", 1, "0,\"Blocco note\""},
        "Setup.l",
        1,
        "ShortcutArguments",
        E,
        "cut-short"},
    Row{"ExtensionRecordCutShort",
        {"setup.es", 1, "0,\".nota\",\"Nota\""},
        "setup.es",
        1,
        "IconIndex",
        E,
        "cut-short"},
    Row{"FileRecordFieldTooMany",
        {"Setup.f", 1, "0,\"nota.exe\",\"p\\\",6,0"},
        "Setup.f",
        1,
        "FileNumber",
        E,
        "record-shifted",
        "begins on the line"},
    Row{"RegistryRecordFieldTooFew",
        {"setup.r", 1, "1,\"Software\\Blocco\",\"10\",1"},
        "setup.r",
        1,
        "TypeCode",
        E,
        "cut-short"},
    Row{"ShortcutCountZero",
        {"setup.in1", 9, "0"},
        "setup.in1",
        9,
        "ShortcutCount",
        W,
        "count-mismatch"},
    Row{"ExtensionCountWithoutRecords",
        {"setup.es", 0, ""},
        "setup.in1",
        14,
        "ExtensionCount",
        W,
        "count-mismatch"},
    Row{"Utf8Description", {"setup.tx_", 2, "Sar\xC3\xA0"}, "setup.tx_", 2, "text", W, "code-page"},
    Row{"Utf8ProgramName",
        {"setup.in1", 2, "\"Blocco note \xC3\xA8\""},
        "setup.in1",
        2,
        "ProgramName",
        W,
        "code-page"},
    Row{"PictureNotBmp",
        {"setup.fig", 0, "\x89PNG\r\n\x1A\n"},
        "setup.fig",
        0,
        "picture",
        E,
        "not-bmp"},
    Row{"PictureCutShort",
        {"setup.fig", 0, test::smallBitmap().substr(0, 40)},
        "setup.fig",
        0,
        "picture",
        E,
        "not-bmp"},
    Row{"SetupProgramUnsigned",
        {"setup.exe", 0, portableExecutable(false)},
        "setup.exe",
        0,
        "setup",
        N,
        "unsigned",
        "the installer as from an unknown publisher"},
    Row{"UninstallerUnsigned",
        {"Un.e", 0, portableExecutable(false)},
        "Un.e",
        0,
        "uninstaller",
        N,
        "unsigned"},
    Row{"UninstallerMissing",
        {"Un.e", 0, std::nullopt},
        "Un.e",
        0,
        "uninstaller",
        E,
        "missing-file"},
    Row{"UninstallerNotExecutable",
        {"Un.e", 0, "#!/bin/sh"},
        "Un.e",
        0,
        "uninstaller",
        E,
        "not-executable"},
    Row{"DestinationWrongCase",
        {"Setup.f", 1, "0,\"nota.exe\",\"P\\\",6"},
        "Setup.f",
        1,
        "FileDestination",
        E,
        "code-case"},
    Row{"DestinationUnknown",
        {"Setup.f", 1, "0,\"nota.exe\",\"x\\\",6"},
        "Setup.f",
        1,
        "FileDestination",
        E,
        "unknown-destination"},
    Row{"LocationWrongCase",
        {"Setup.l", 1, "0,\"Blocco note\",\"\",\"D\""},
        "Setup.l",
        1,
        "ShortcutLocation",
        E,
        "code-case"},
    Row{"LocationUnknown",
        {"Setup.l", 1, "0,\"Blocco note\",\"\",\"q\""},
        "Setup.l",
        1,
        "ShortcutLocation",
        E,
        "unknown-location"},
    Row{"FileNumberTwice",
        {"Setup.f", 2, "0,\"esempio.nota\",\"p\\Esempi\\\",0"},
        "Setup.f",
        2,
        "FileNumber",
        E,
        "number-twice"},
    Row{"SubPathClimbs",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\..\\Esempi\\\",0"},
        "Setup.f",
        2,
        "FileDestination",
        E,
        "sub-path-outside"},
    Row{"SubPathOtherDrive",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\d:\\Esempi\\\",0"},
        "Setup.f",
        2,
        "FileDestination",
        E,
        "sub-path-outside"},
    Row{"SubPathNamesTheRoot",
        {"Setup.f", 2, "1,\"esempio.nota\",\"p\\\\Esempi\\\",0"},
        "Setup.f",
        2,
        "FileDestination",
        E,
        "sub-path-outside"}};

// GoogleTest takes only letters, digits and underscores in these suffixes and refuses duplicates,
// which binds the names in kRows.
INSTANTIATE_TEST_SUITE_P(CheckPackage, MutatedPackage, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
}  // namespace vlq::pack

namespace vlq::pack {
namespace {

// An install of the package on a fresh sandbox machine, the first install type chosen.
class PackageInstall : public test::InstallTestRun {
 public:
  // The install runs within the constructor, so an object in hand already shows the machine as
  // setup left it.
  explicit PackageInstall(const Files& files) : InstallTestRun(packageOf(files)) {
    install("answer OK\n");
  }

 private:
  // Static because it is called for the base class's argument, before the base and this object
  // exist.
  static test::InstallPackage packageOf(const Files& files) {
    test::InstallPackage package;
    // The pages the walk to the install run passes: two install types, the extensions.
    package.settings.InstallTypeCount = "1";
    package.settings.ExtensionCount = "1";
    package.files = files;
    return package;
  }
};

const Mutation& mutationNamed(std::string_view name) {
  for (const Row& row : kRows)
    if (row.name == name) return row.mutation;
  // A misspelt row name in a Consequence fails its test here, instead of an install going ahead
  // without the intended mutation.
  throw std::logic_error("no row " + std::string(name));
}

// File names are appended with no separator, so the folder must end in a backslash.
const std::string kProgram = test::kProgramFolder;
// The group and the link's name repeat setup.in1 and Setup.l of validPackage and must change with
// them.
const std::string kLink = std::string(test::kProgramsFolder) + "\\Gruppo\\Blocco note.lnk";

// The first install type, the one chosen, takes this file in the valid package, so its absence
// comes from the mutation.
bool sampleMissing(PackageInstall& run) {
  return !run.exists(kProgram + "Esempi\\esempio.nota");
}
bool linkMissing(PackageInstall& run) {
  return !run.exists(kLink);
}
// Looks under the root that code 1 of the valid setup.r leads to. For a record with another root
// code, true means that the value did not arrive there.
bool valueMissing(PackageInstall& run) {
  return !run.value(regroot::CurrentUser, "Software\\Blocco", "Righe");
}

bool messageHas(const PackageInstall& run, const std::string& text) {
  for (const std::string& line : run.messages())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// What the finding says setup does, as the machine shows it after the install.
struct Consequence {
  // The name of a row in kRows, whose mutation is installed.
  const char* row;
  // True when the machine shows the predicted effect, which for most rows is that something is
  // absent.
  std::function<bool(PackageInstall&)> shows;
};

void PrintTo(const Consequence& c, std::ostream* os) {
  *os << c.row;
}

class InstalledMutation : public testing::TestWithParam<Consequence> {};

TEST_P(InstalledMutation, ShowsWhatTheFindingPredicts) {
  const Consequence& c = GetParam();
  // The valid package is installed first to prove the predicate can be false. Without it, a wrong
  // path in sampleMissing or linkMissing would report the thing as missing on any machine, and the
  // test would pass for nothing.
  PackageInstall valid(validPackage());
  EXPECT_FALSE(c.shows(valid)) << "the valid package shows it already";
  PackageInstall run(mutated(mutationNamed(c.row)));
  EXPECT_TRUE(c.shows(run));
}

// These rows leave a trace that can be looked up after an install: a file under another name,
// something absent, or a message. With ShortcutCountZero, for instance, Setup.l still holds its
// record, yet the link is expected to be missing. The wrong-case rows are recognised by the
// message naming the package file.
INSTANTIATE_TEST_SUITE_P(
    CheckPackage, InstalledMutation,
    testing::Values(
        // The sub-path and the file name joined, in the program folder.
        Consequence{"SubPathWithoutBackslash",
                    [](PackageInstall& r) { return r.exists(kProgram + "Esempiesempio.nota"); }},
        Consequence{"KindNoTypeAccepts", sampleMissing},
        Consequence{"DataFileMissing", sampleMissing},
        Consequence{"ShortcutTargetNoFile", linkMissing},
        Consequence{"ShortcutCountZero", linkMissing}, Consequence{"DwordNoNumber", valueMissing},
        Consequence{"RootCodeOutsideTable", valueMissing},
        Consequence{"DestinationWrongCase",
                    [](PackageInstall& r) { return messageHas(r, "Errore nel file setup.f"); }},
        Consequence{"LocationWrongCase",
                    [](PackageInstall& r) { return messageHas(r, "Errore nel file setup.l"); }}),
    [](const testing::TestParamInfo<Consequence>& consequence) {
      return std::string(consequence.param.row);
    });

}  // namespace
}  // namespace vlq::pack
