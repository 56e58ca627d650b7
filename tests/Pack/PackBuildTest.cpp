// vlq-pack build run as a program: the package files it writes from a description, byte for byte,
// and the description's mistakes, each named by its line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Package/PackageCodes.h"
#include "Package/FileList.h"
#include "support/HostProgramTest.h"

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

// A whole BMP of one pixel: the file header (its size, the pixels' offset), the information
// header and the pixel's row.
std::string onePixelBmp() {
  const auto le32 = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  };
  return "BM" + le32(58) + le32(0) + le32(54) + le32(40) + le32(1) + le32(1) +
         std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(4) + le32(0) + le32(0) + le32(0) +
         le32(0) + std::string("\x20\x40\x60\x00", 4);
}

class PackBuildTest : public HostProgramTest {
 protected:
  void SetUp() override {
    HostProgramTest::SetUp();
    fs::create_directories(folder_ / "bin");
    write("bin/blocco.exe", "MZ programma");
    write("esempio.nota", "una nota\n");
    write("leggimi.txt", "Sarà installato.\nFine.\n");
    write("figura.bmp", onePixelBmp());
  }

  Result build(const std::string& description, const std::string& out = "package") {
    return runProgram("", VLQ_PACK,
                      {"build", write("small.toml", description).string(), "-o",
                       (folder_ / out).string(), "--sandbox"});
  }
};

TEST_F(PackBuildTest, ASmallDescriptionGivesThePackageFilesAsSetupReadsThem) {
  ASSERT_EQ(build(kSmall).exitCode, 0);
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
      {"setup.fig", onePixelBmp()},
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

// Each mistake: the text that replaces a line of the small description, and what the error says
// after the description's name and that line's number.
TEST_F(PackBuildTest, AMistakeOfTheDescriptionIsAnErrorNamingItsLineAndField) {
  const struct {
    const char* line;
    const char* replacement;
    const char* named;
  } cases[] = {
      {"name = \"Blocco note è\"", "name = \"Blocco note ă\"",
       "program.name: a character outside code page 1252"},
      {"source = \"esempio.nota\"", "source = \"manca.nota\"", "file.source: no file"},
      {"name = \"esempio.nota\"", "name = \"Blocco.EXE\"", "file.name: a second file"},
      {"types = [\"Completa\"]", "types = [\"Completo\"]",
       "file.types: unknown install type \"Completo\""},
      {"path = 'Esempi'", "path = 'Esempi\\..\\..'", "file.path: a drive or a \"..\" level"},
      {"location = \"desktop\"", "location = \"scrivania\"", "shortcut.location: unknown"},
      {"target = \"blocco.exe\"\nlocation", "target = \"blocco\"\nlocation",
       "shortcut.target: no file named \"blocco\""},
      {"type = \"number\"", "tipo = \"number\"", "registry.tipo: unknown name"},
      {"picture = \"figura.bmp\"", "picture = \"leggimi.txt\"",
       "program.picture: not a whole BMP picture"},
      {"type = \"number\"\ndata = -2", "data = -1\ntype = \"binary\"",
       "registry.data: outside 0 to 16777215"},
      {"type = \"number\"\ndata = -2", "data = 16777216\ntype = \"binary\"",
       "registry.data: outside 0 to 16777215"},
      {"data = -2", "data = 2147483648", "registry.data: outside -2147483648 to 2147483647"},
  };
  for (const auto& c : cases) {
    std::string description = kSmall;
    const std::size_t at = description.find(c.line);
    ASSERT_NE(at, std::string::npos) << c.line;
    description.replace(at, std::strlen(c.line), c.replacement);
    const auto line = 1 + std::count(description.begin(), description.begin() + at, '\n');
    const Result result = build(description);
    EXPECT_EQ(result.exitCode, 2) << c.replacement;
    const std::string named = "small.toml:" + std::to_string(line) + ':' + c.named;
    EXPECT_NE(result.output.find(named), std::string::npos)
        << c.replacement << ": " << result.output;
    EXPECT_FALSE(fs::exists(folder_ / "package")) << c.replacement;
  }
}

// What the description's format takes but setup cannot (a name Windows cannot hold): the package is
// written and the check's findings of it are listed, with exit code 2.
TEST_F(PackBuildTest, ABuiltPackagesMistakesAreListedAsTheCheckFindsThem) {
  std::string description = kSmall;
  description.replace(description.find("name = \"Blocco note\"\ntarget"), 20,
                      "name = \"Blocco: note\"");
  const Result result = build(description);
  EXPECT_EQ(result.exitCode, 2) << result.output;
  EXPECT_EQ(result.output,
            "Setup.l:1:ShortcutName: error: the character ':' cannot stand in a Windows file "
            "name; setup logs the shortcut but cannot make it [windows-name]\n");
  EXPECT_TRUE(fs::exists(folder_ / "package" / "Setup.l"));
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

// The README's example description, as it stands there (indented by four), with its source files:
// it builds, checks clean and passes try.
TEST_F(PackBuildTest, TheReadmesDescriptionBuildsChecksCleanAndPassesTry) {
  const std::string readme = readHostFile(VLQ_SOURCE_DIR "/README.md");
  const std::size_t start = readme.find("    install_types", readme.find("## Making a package"));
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
