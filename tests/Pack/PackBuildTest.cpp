// vlq-pack build run as a program: the package files it writes from a description, byte for byte,
// and the description's mistakes, each named by its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Package/FileList.h"
#include "Package/PackageCodes.h"
#include "support/HostProgramTest.h"
#include "support/TestBitmap.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

// Every file of a folder by name, with its bytes.
std::map<std::string, std::string> folderFiles(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = readHostFile(entry.path());
  return files;
}

// A small program: two install types, a file of each kind of destination rule (a sub-path, one
// type), a shortcut, an extension and a registry value; the texts hold characters of the code
// page beyond ASCII.
const char kSmall[] = R"(install_types = ["Completa", "Minima"]

[program]
name = "Blocco note è"
version = "2.0"
folder = "Blocco"
group = "Blocco note"
backdrop = 3
restart = true
description.file = "leggimi.txt"
picture = "figura.bmp"

[[file]]
name = "blocco.exe"
source = "bin/blocco.exe"
destination = "program"

[[file]]
name = "esempio.nota"
source = "esempio.nota"
destination = "program"
path = 'Esempi'
types = ["Completa"]

[[shortcut]]
name = "Blocco note"
target = "blocco.exe"
location = "desktop"
arguments = "/n"

[[extension]]
extension = ".nota"
description = "Nota €"
target = "blocco.exe"
icon_index = 1
verbs = [{ name = "Apri", arguments = "%1" }]

[[registry]]
root = "HKEY_LOCAL_MACHINE"
key = 'Software\Blocco'
name = "Prove"
type = "number"
data = -2
)";

class PackBuildTest : public HostProgramTest {
 protected:
  void SetUp() override {
    HostProgramTest::SetUp();
    fs::create_directories(folder_ / "bin");
    write("bin/blocco.exe", "MZ programma");
    write("esempio.nota", "una nota\n");
    write("leggimi.txt", "Sarà installato.\nFine.\n");
    write("figura.bmp", test::boxBitmap());
  }

  Result build(const std::string& description, const std::string& out = "package",
               std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"build", write("small.toml", description).string(), "-o",
                                     (folder_ / out).string(), "--sandbox"});
    return runProgram("", VLQ_PACK, options);
  }
};

TEST_F(PackBuildTest, ASmallDescriptionGivesThePackageFilesAsSetupReadsThem) {
  // A source's time of last change stays on its data file, which an install compares.
  const auto changed = fs::last_write_time(folder_ / "bin" / "blocco.exe") - std::chrono::hours(48);
  fs::last_write_time(folder_ / "bin" / "blocco.exe", changed);
  ASSERT_EQ(build(kSmall).exitCode, 0);
  EXPECT_EQ(fs::last_write_time(folder_ / "package" / dataFileName(0)), changed);
  const auto files = folderFiles(folder_ / "package");
  const std::map<std::string, std::string> expected = {
      {"setup.in1",
       "1,\"Blocco note \xE8\",\"2.0\",\"Blocco\",\"Blocco note\"\r\n3\r\n2,1,1\r\n"
       "1,\"Completa\",\"Minima\",\"\"\r\n1,0,1\r\n"},
      {"Setup.f", "0,\"blocco.exe\",\"p\\\",6\r\n1,\"esempio.nota\",\"p\\Esempi\\\",0\r\n"},
      {"Setup.l", "0,\"Blocco note\",\"/n\",\"d\"\r\n"},
      {"setup.es", "0,\".nota\",\"Nota \x80\",1,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n"},
      {"setup.r", "2,\"Software\\Blocco\",\"Prove\",-2,1\r\n"},
      {"setup.tx_", "Sar\xE0 installato.\r\nFine.\r\n"},
      {"setup.fig", test::boxBitmap()},
      // The sandbox's placeholder: no folder of Windows programs was named.
      {"Un.e", "Segnaposto per il disinstallatore Zapura\r\n"},
      {dataFileName(0), "MZ programma"},
      {dataFileName(1), "una nota\n"},
      {"setup", readHostFile(VLQ_NATIVE_SETUP)},
  };
  for (const auto& [name, bytes] : expected) {
    ASSERT_TRUE(files.contains(name)) << name;
    EXPECT_TRUE(files.at(name) == bytes) << name << ": " << files.at(name).substr(0, 200);
  }
  EXPECT_EQ(files.size(), expected.size());
}

// The Windows programs come from the folder --windows-programs names: a package for Windows takes
// its setup.exe and Zapura.exe, a sandbox package its Zapura.exe. A program missing there is a
// file error naming it, and no package is written (never one with a placeholder).
TEST_F(PackBuildTest, TheWindowsProgramsComeFromTheFolderNamedOrTheBuildFails) {
  const fs::path programs = folder_ / "programmi";
  const fs::path empty = folder_ / "vuota";
  fs::create_directories(programs);
  fs::create_directories(empty);
  write("programmi/setup.exe", "MZ setup di prova");
  write("programmi/Zapura.exe", "MZ Zapura di prova");
  const struct {
    const char* name;
    std::vector<std::string> options;
    int exitCode;
    std::map<std::string, std::string> files;  // of the package, or the words of the error
  } cases[] = {
      {"for Windows",
       {"--windows-programs", programs.string()},
       0,
       {{"setup.exe", "MZ setup di prova"}, {"Un.e", "MZ Zapura di prova"}}},
      {"for the sandbox",
       {"--sandbox", "--windows-programs", programs.string()},
       0,
       {{"setup", readHostFile(VLQ_NATIVE_SETUP)}, {"Un.e", "MZ Zapura di prova"}}},
      {"for Windows, from a folder without them",
       {"--windows-programs", empty.string()},
       1,
       {{"error", "vlq-pack: no setup.exe in " + empty.string() + ": --windows-programs"}}},
      {"for the sandbox, from a folder without them",
       {"--sandbox", "--windows-programs", empty.string()},
       1,
       {{"error", "vlq-pack: no Zapura.exe in " + empty.string() + ": --windows-programs"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = folder_ / "package";
    fs::remove_all(out);
    std::vector<std::string> args = {"build", write("small.toml", kSmall).string(), "-o",
                                     out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result result = runProgram("", VLQ_PACK, args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    if (c.exitCode != 0) {
      EXPECT_NE(result.output.find(c.files.at("error")), std::string::npos) << result.output;
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(readHostFile(out / name), bytes) << name;
  }
}

TEST_F(PackBuildTest, TheSameDescriptionBuildsTheSameBytes) {
  ASSERT_EQ(build(kSmall, "first").exitCode, 0);
  ASSERT_EQ(build(kSmall, "second").exitCode, 0);
  EXPECT_EQ(folderFiles(folder_ / "first"), folderFiles(folder_ / "second"));
}

// A change to the small description: the text of lines that a replacement takes the place of.
struct Change {
  const char* lines;
  std::string replacement;
};

std::string changed(std::string description, const Change& change) {
  const std::size_t at = description.find(change.lines);
  if (at == std::string::npos) throw std::logic_error(change.lines);
  return description.replace(at, std::strlen(change.lines), change.replacement);
}

// The line of the description where the change's replacement begins.
int lineOf(const Change& change) {
  const std::string description = kSmall;
  return 1 + static_cast<int>(std::count(
                 description.begin(), description.begin() + description.find(change.lines), '\n'));
}

// Each mistake: the change, the field the error names at the replacement's line (a line more or
// less where the replacement's own line is not the value's), its identifier and a part of its
// text. build fails, prints the finding at the description's line and writes no package.
TEST_F(PackBuildTest, AMistakeOfTheDescriptionIsAnErrorNamingItsLineAndField) {
  const struct {
    Change change;
    const char* field;
    const char* id;
    const char* says;
    int lines = 0;  // from the replacement's first line to the value's
  } cases[] = {
      {{"name = \"Blocco note è\"", "name = \"Blocco note ă\""},
       "program.name",
       "code-page",
       "a character outside code page 1252"},
      {{"name = \"Blocco note è\"", "name = \"\""}, "program.name", "empty-value", "empty"},
      {{"source = \"esempio.nota\"", "source = \"manca.nota\""},
       "file.source",
       "no-source",
       "no file"},
      {{"name = \"esempio.nota\"", "name = \"Blocco.EXE\""},
       "file.name",
       "duplicate",
       "a second file"},
      {{"name = \"esempio.nota\"", "name = \"\""}, "file.name", "windows-name", "an empty name"},
      {{"name = \"esempio.nota\"", "name = \"" + std::string(300, 'n') + ".txt\""},
       "file.name",
       "windows-name",
       "304 characters"},
      {{"name = \"esempio.nota\"", "name = \"" + std::string(240, 'n') + ".txt\""},
       "file.name",
       "too-long",
       "more than the 259 of a Windows path"},
      {{"types = [\"Completa\"]", "types = [\"Completo\"]"},
       "file.types",
       "unknown-install-type",
       "unknown install type \"Completo\""},
      {{"path = 'Esempi'", "path = 'Esempi\\..\\..'"},
       "file.path",
       "sub-path-outside",
       "climbs out"},
      {{"path = 'Esempi'", "path = \"Documenti\\test\""},
       "file.path",
       "windows-name",
       "write the path in single quotes"},
      {{"path = 'Esempi'", "path = 'Documenti/Licenze'"},
       "file.path",
       "windows-name",
       "the character '/'"},
      {{"path = 'Esempi'", "path = '" + std::string(240, 'p') + "'"},
       "file.path",
       "too-long",
       "more than the 247 of a Windows folder"},
      {{"folder = \"Blocco\"", "folder = \"" + std::string(250, 'f') + "\""},
       "program.folder",
       "too-long",
       "ends without installing"},
      {{"folder = \"Blocco\"", "folder = \"" + std::string(300, 'f') + "\""},
       "program.folder",
       "too-long",
       "ends without installing"},
      {{"folder = \"Blocco\"", "folder = 'Ditta\\con'"},
       "program.folder",
       "windows-name",
       "\"CON\" is a device name"},
      {{"group = \"Blocco note\"", "group = 'Giochi: Wine'"},
       "program.group",
       "windows-name",
       "the character ':'"},
      {{"location = \"desktop\"", "location = \"scrivania\""},
       "shortcut.location",
       "unknown-location",
       "unknown location"},
      {{"name = \"Blocco note\"\ntarget", "name = \"Blocco: note\"\ntarget"},
       "shortcut.name",
       "windows-name",
       "the character ':'"},
      {{"name = \"Blocco note\"\ntarget", "name = \"" + std::string(245, 's') + "\"\ntarget"},
       "shortcut.name",
       "too-long",
       "more than the 259"},
      {{"target = \"blocco.exe\"\nlocation", "target = \"blocco\"\nlocation"},
       "shortcut.target",
       "unknown-target",
       "no file named \"blocco\""},
      {{"extension = \".nota\"", "extension = \".no|ta\""},
       "extension.extension",
       "windows-name",
       "the character '|'"},
      {{"type = \"number\"", "tipo = \"number\""}, "registry.tipo", "unknown-name", "unknown name"},
      {{"picture = \"figura.bmp\"", "picture = \"leggimi.txt\""},
       "program.picture",
       "not-bmp",
       "not a whole BMP picture"},
      {{"description.file = \"leggimi.txt\"",
        "description = { file = \"leggimi.txt\", text = \"Sarà installato.\" }"},
       "program.description",
       "given-twice",
       "both text and file"},
      {{"type = \"number\"\ndata = -2", "data = -1\ntype = \"binary\""},
       "registry.data",
       "out-of-range",
       "-1 is outside 0 to 16777215"},
      {{"type = \"number\"\ndata = -2", "data = 16777216\ntype = \"binary\""},
       "registry.data",
       "out-of-range",
       "16777216 is outside 0 to 16777215"},
      {{"data = -2", "data = 2147483648"},
       "registry.data",
       "out-of-range",
       "outside -2147483648 to 2147483647"},
      {{"key = 'Software\\Blocco'", "key = ''"}, "registry.key", "registry-key", "empty level"},
      {{"key = 'Software\\Blocco'", "key = 'Software\\\\Blocco'"},
       "registry.key",
       "registry-key",
       "empty level"},
      {{"key = 'Software\\Blocco'", "key = \"Software\\toys\""},
       "registry.key",
       "control-character",
       "single quotes"},
      {{"key = 'Software\\Blocco'", "key = 'Software\\" + std::string(256, 'k') + "'"},
       "registry.key",
       "too-long",
       "256 characters"},
      {{"key = 'Software\\Blocco'", "key = '" + std::string(240, 'k') + "'"},
       "registry.key",
       "too-long",
       "the key's whole name"},
      {{"name = \"Prove\"", "name = \"" + std::string(16384, 'v') + "\""},
       "registry.name",
       "too-long",
       "16384 characters"},
  };
  for (const auto& c : cases) {
    const Result result = build(changed(kSmall, c.change));
    const std::string& shown = c.change.replacement.substr(0, 60);
    EXPECT_EQ(result.exitCode, 2) << shown;
    const std::string named =
        "small.toml:" + std::to_string(lineOf(c.change) + c.lines) + ':' + c.field + ": error: ";
    // A finding of that line and field, that kind and text.
    bool found = false;
    for (std::size_t at = result.output.find(named); at != std::string::npos;
         at = result.output.find(named, at + 1)) {
      const std::string finding = result.output.substr(at, result.output.find('\n', at) - at);
      found = found || (finding.find(c.says) != std::string::npos &&
                        finding.ends_with(std::string(" [") + c.id + "]"));
    }
    EXPECT_TRUE(found) << shown << ": " << result.output;
    EXPECT_FALSE(fs::exists(folder_ / "package")) << shown;
  }
}

TEST_F(PackBuildTest, EveryMistakeOfADescriptionIsReported) {
  const Change group{"group = \"Blocco note\"", "group = 'Giochi: Wine'"};
  const Change key{"key = 'Software\\Blocco'", "key = ''"};
  const Result result = build(changed(changed(kSmall, group), key));
  EXPECT_EQ(result.exitCode, 2);
  for (const auto& [change, field] : {std::pair{group, "program.group"}, {key, "registry.key"}})
    EXPECT_NE(result.output.find(":" + std::to_string(lineOf(change)) + ":" + field + ": error: "),
              std::string::npos)
        << result.output;
}

// A source that lies outside the description's folder, given absolute, climbing or through a link:
// a warning naming where it leads, which --strict makes fail the build.
TEST_F(PackBuildTest, ASourceOutsideTheDescriptionsFolderIsAWarning) {
  fs::create_directories(folder_ / "inner" / "bin");
  const fs::path outside = write("fuori.nota", "fuori\n");
  fs::create_symlink(outside, folder_ / "inner" / "link.nota");
  fs::copy(folder_ / "bin" / "blocco.exe", folder_ / "inner" / "bin" / "blocco.exe");
  fs::copy(folder_ / "leggimi.txt", folder_ / "inner" / "leggimi.txt");
  fs::copy(folder_ / "figura.bmp", folder_ / "inner" / "figura.bmp");
  for (const std::string& source :
       {outside.string(), std::string("../fuori.nota"), std::string("link.nota")}) {
    const fs::path description = folder_ / "inner" / "small.toml";
    const Change change{"source = \"esempio.nota\"", "source = \"" + source + "\""};
    std::ofstream(description) << changed(kSmall, change);
    const auto run = [&](std::vector<std::string> options) {
      options.insert(options.begin(), {"build", description.string(), "-o",
                                       (folder_ / "package").string(), "--sandbox"});
      return runProgram("", VLQ_PACK, options);
    };
    const Result result = run({});
    EXPECT_EQ(result.exitCode, 0) << source << ": " << result.output;
    const std::string named = "small.toml:" + std::to_string(lineOf(change)) +
                              ":file.source: warning: leads to " + fs::canonical(outside).string() +
                              ", outside the description's folder";
    EXPECT_NE(result.output.find(named), std::string::npos) << source << ": " << result.output;
    EXPECT_NE(result.output.find("[source-outside]"), std::string::npos) << result.output;
    fs::remove_all(folder_ / "package");
    EXPECT_EQ(run({"--strict"}).exitCode, 2) << source;
    EXPECT_FALSE(fs::exists(folder_ / "package")) << source;
  }
}

// What the description's rules leave to the check of the package written (bytes that read as
// UTF-8 in code page 1252) is reported at the description's line and field, in UTF-8, the
// package's file and line as its note; a warning does not fail the build.
TEST_F(PackBuildTest, ABuiltPackagesFindingsAreReportedAtTheDescriptionsLine) {
  const Result result =
      build(changed(kSmall, {"name = \"Blocco note è\"", "name = \"Blocco note Ã¨\""}));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("small.toml:4:program.name: warning: \"Ã¨\" is UTF-8 text"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("[code-page]\n  note: setup.in1:1:ProgramName\n"), std::string::npos)
      << result.output;
  EXPECT_TRUE(fs::exists(folder_ / "package" / "setup.in1"));
}

// The picture against the image box of 167x220: proportions more than a tenth off, an alpha
// channel.
TEST_F(PackBuildTest, APictureThatTheImageBoxSpoilsIsAWarning) {
  const struct {
    std::string picture;
    const char* id;
  } cases[] = {{test::bitmap(1, 1), "picture-proportions"},
               {test::bitmap(220, 167), "picture-proportions"},
               {test::bitmap(167, 220, 32, 0xFF000000), "picture-alpha"}};
  for (const auto& c : cases) {
    write("figura.bmp", c.picture);
    const Result result = build(kSmall);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find(std::string("small.toml:11:program.picture: warning: ")),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(std::string("[") + c.id + "]"), std::string::npos)
        << result.output;
  }
  write("figura.bmp", test::bitmap(160, 210));
  EXPECT_EQ(build(kSmall).output, "");
}

TEST_F(PackBuildTest, ADescriptionOverSixteenMebibytesIsRefusedUnread) {
  const Result result = build(kSmall + ("# " + std::string(16 << 20, 'x') + "\n"));
  EXPECT_EQ(result.exitCode, 2) << result.output.substr(0, 200);
  EXPECT_NE(result.output.find("small.toml:0:description: error: larger than 16 MiB"),
            std::string::npos)
      << result.output.substr(0, 200);
  EXPECT_NE(result.output.find("[too-large]"), std::string::npos);
}

// build writes beside -o and puts the package in place when whole: a rebuild replaces the earlier
// package whole, a failing build leaves it as it was, and a folder that holds no package is not
// written into.
TEST_F(PackBuildTest, BuildReplacesAnEarlierPackageWholeOrNotAtAll) {
  ASSERT_EQ(build(kSmall).exitCode, 0);
  const auto earlier = folderFiles(folder_ / "package");
  ASSERT_TRUE(earlier.contains(dataFileName(1)));

  EXPECT_EQ(build(changed(kSmall, {"name = \"Blocco note è\"", "name = \"\""})).exitCode, 2);
  EXPECT_EQ(folderFiles(folder_ / "package"), earlier);

  const std::size_t second = std::string(kSmall).find("[[file]]\nname = \"esempio.nota\"");
  const std::string oneFile =
      std::string(kSmall).erase(second, std::string(kSmall).find("[[shortcut]]") - second);
  ASSERT_EQ(build(oneFile).exitCode, 0);
  EXPECT_FALSE(fs::exists(folder_ / "package" / dataFileName(1)));
  EXPECT_EQ(readHostFile(folder_ / "package" / "Setup.f"), "0,\"blocco.exe\",\"p\\\",6\r\n");

  fs::create_directories(folder_ / "documenti");
  write("documenti/lettera.txt", "cara");
  const Result refused = build(kSmall, "documenti");
  EXPECT_EQ(refused.exitCode, 1) << refused.output;
  EXPECT_NE(refused.output.find("no package"), std::string::npos) << refused.output;
  EXPECT_EQ(folderFiles(folder_ / "documenti").size(), 1u);
  for (const auto& entry : fs::directory_iterator(folder_))
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

TEST_F(PackBuildTest, TheDemoDescriptionBuildsTheDemoPackage) {
  ASSERT_EQ(runProgram("", VLQ_PACK,
                       {"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o",
                        (folder_ / "demo").string(), "--sandbox"})
                .exitCode,
            0);
  auto built = folderFiles(folder_ / "demo");
  EXPECT_EQ(built.at("setup"), readHostFile(VLQ_NATIVE_SETUP));
  built.erase("setup");
  auto demo = folderFiles(VLQ_SOURCE_DIR "/demo");
  demo.erase("demo.toml");
  demo.erase(".gitattributes");
  EXPECT_EQ(built, demo);
}

// The example description of docs/packages.md, as it stands there (indented by four), with its
// source files: it builds, checks clean and passes try.
TEST_F(PackBuildTest, TheDocumentedDescriptionBuildsChecksCleanAndPassesTry) {
  const std::string readme = readHostFile(VLQ_SOURCE_DIR "/docs/packages.md");
  const std::size_t start = readme.find("    install_types");
  const std::size_t end = readme.find("\nEvery field of a description", start);
  ASSERT_NE(end, std::string::npos);
  std::string description;
  for (std::size_t at = start; at < end;) {
    const std::size_t next = readme.find('\n', at) + 1;
    description += readme.substr(std::min(at + 4, next - 1), next - std::min(at + 4, next - 1));
    at = next;
  }
  ASSERT_EQ(build(description).exitCode, 0) << description;
  const Result checked = runProgram("", VLQ_PACK, {"check", (folder_ / "package").string()});
  EXPECT_EQ(checked.exitCode, 0) << checked.output;
  const Result tried = runProgram("", VLQ_PACK, {"try", (folder_ / "package").string()});
  EXPECT_EQ(tried.exitCode, 0) << tried.output;
  EXPECT_EQ(readHostFile(folder_ / "package" / "Setup.f"), "0,\"blocco.exe\",\"p\\\",6\r\n");
  EXPECT_EQ(readHostFile(folder_ / "package" / "setup.r"),
            "1,\"Software\\Blocco note\",\"Versione\",\"1.0\",0\r\n");
}

TEST_F(PackBuildTest, HelpAndVersionAreAnsweredOnTheStandardOutput) {
  const Result help = runProgram("", VLQ_PACK, {"--help"}, Output::ErrorsOnly);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output, "");  // nothing on the standard error
  const Result shown = runProgram("", VLQ_PACK, {"--help"});
  EXPECT_NE(shown.output.find("vlq-pack build DESCRIPTION"), std::string::npos) << shown.output;
  const Result version = runProgram("", VLQ_PACK, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output.rfind("vlq-pack ", 0), 0u) << version.output;
  EXPECT_NE(version.output.find_first_of("0123456789"), std::string::npos) << version.output;
}

TEST_F(PackBuildTest, ADescriptionThatCannotBeReadIsAFileError) {
  const Result result =
      runProgram("", VLQ_PACK, {"build", (folder_ / "nessuna.toml").string(), "--sandbox"});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("cannot read"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists("nessuna-package"));
}

TEST_F(PackBuildTest, AWrongCommandLineIsAUsageError) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"build"}, {"build", "a.toml", "--zip"}, {"bake", "a.toml"}}) {
    const Result result = runProgram("", VLQ_PACK, args);
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_NE(result.output.find("vlq-pack build DESCRIPTION"), std::string::npos);
  }
}

// vlq-pack check on the demo package as built: clean, then with a warning (no picture), then with
// an error (a RootCode outside the table), each with its exit code and its finding's line.
TEST_F(PackBuildTest, CheckReportsEachFindingWithItsExitCode) {
  const fs::path demo = folder_ / "demo";
  ASSERT_EQ(
      runProgram("", VLQ_PACK,
                 {"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o", demo.string(), "--sandbox"})
          .exitCode,
      0);
  const auto check = [&](std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"check", demo.string()});
    return runProgram("", VLQ_PACK, options);
  };
  Result result = check();
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output, "");

  fs::remove(demo / "setup.fig");
  result = check();
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(result.output,
            "setup.fig:0:picture: warning: missing; setup shows no picture [missing-file]\n");
  EXPECT_EQ(check({"--strict"}).exitCode, 2);

  std::string registry = readHostFile(demo / "setup.r");
  registry[0] = '5';
  write("demo/setup.r", registry);
  result = check();
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_NE(result.output.find("setup.r:1:RootCode: error: "), std::string::npos) << result.output;

  EXPECT_EQ(runProgram("", VLQ_PACK, {"check", (folder_ / "missing").string()}).exitCode, 64);
}

// The destination names a description gives are the codes the installer's rule places.
TEST(PackageCodes, EveryDestinationCodeIsOneTheInstallerPlaces) {
  for (const DestinationCode& destination : kDestinationCodes)
    EXPECT_TRUE(destinationOf(destination.code, "C:\\P\\", "C:\\S\\", "C:\\W\\", [] {
      return std::string("C:\\F");
    })) << destination.name;
}

}  // namespace
}  // namespace vlq::test
