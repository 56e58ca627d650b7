// vlq-pack try --wine run as a program: the demo's package built for Windows (with the built
// Zapura.exe) passes every round in fresh Wine prefixes, the report naming for each page a
// screenshot, a PNG file that exists, --keep keeping what a person looks at and no prefix; a
// package built for Windows whose data file is missing fails, the report naming the causes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

// The Windows uninstaller that vlq-pack puts into the packages it builds for Windows.
const fs::path kZapura = fs::path(VLQ_WINDOWS_PROGRAMS) / "Zapura.exe";

class PackTryWineTest : public HostProgramTest {
 protected:
  void SetUp() override {
    HostProgramTest::SetUp();
    ASSERT_TRUE(fs::is_regular_file(kZapura))
        << "no Windows build in " VLQ_WINDOWS_PROGRAMS
           ": build the win32 preset and configure this build with -DVLQ_WINDOWS_PROGRAMS="
           "<its build>/src/apps/win32";
  }
  // A package built by vlq-pack for Windows from the description.
  fs::path build(const fs::path& description, const std::string& name) {
    const fs::path package = folder_ / name;
    const Result built =
        runProgram("", VLQ_PACK, {"build", description.string(), "-o", package.string()});
    EXPECT_EQ(built.exitCode, 0) << built.output;
    return package;
  }
  Result tryPackage(const fs::path& package) {
    return runProgram("", VLQ_PACK,
                      {"try", package.string(), "--wine", "--keep", (folder_ / "rounds").string()});
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The pages of each round's "  pages: a, b" line, and the screenshot file that the line after it
// names for each ("    a: FILE").
struct PageShot {
  std::string page;
  std::string file;
};

std::vector<PageShot> pageShots(const std::string& report) {
  std::vector<PageShot> shots;
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.starts_with("  pages: ")) continue;
    std::istringstream pages(line.substr(9));
    std::string page;
    while (std::getline(pages >> std::ws, page, ',')) {
      std::string shot;
      std::getline(lines, shot);
      const std::string prefix = "    " + page + ": ";
      shots.push_back({page, shot.starts_with(prefix) ? shot.substr(prefix.size()) : ""});
    }
  }
  return shots;
}

TEST_F(PackTryWineTest, DemoPassesEveryRoundWithAScreenshotOfEachPage) {
  // The demo's description names no uninstaller: the package gets the built Zapura.exe.
  const fs::path package = build(VLQ_SOURCE_DIR "/demo/demo.toml", "Demo");
  const Result tried = tryPackage(package);
  EXPECT_EQ(tried.exitCode, 0) << tried.output;
  // Four walked rounds, then each again by setup.exe /S, compared with its twin.
  EXPECT_EQ(count(tried.output, "== Round "), 8u);
  EXPECT_EQ(count(tried.output, "\n  passed\n"), 8u);
  EXPECT_EQ(count(tried.output, "FAILED"), 0u) << tried.output;
  EXPECT_NE(tried.output.find("== Round 7: install type \"Personalizzata\", without a person (/S "
                              "/TYPE=3)\n"),
            std::string::npos);
  EXPECT_EQ(count(tried.output, "  compared with the wizard's round "), 4u);

  // Seven pages a walked round, each with its picture: a PNG of the round's folder.
  const std::vector<PageShot> shots = pageShots(tried.output);
  EXPECT_EQ(shots.size(), 4u * 7u);
  for (const PageShot& shot : shots) {
    SCOPED_TRACE(shot.page);
    ASSERT_FALSE(shot.file.empty()) << tried.output;
    EXPECT_TRUE(shot.file.starts_with((folder_ / "rounds").string())) << shot.file;
    EXPECT_EQ(readHostFile(shot.file).substr(0, 4), "\x89PNG") << shot.file;
  }
  // What is kept: the report, and per round the transcripts, the screenshots and the changes, a
  // few megabytes; no Wine prefix.
  EXPECT_EQ(readHostFile(folder_ / "rounds" / "report.txt"), tried.output);
  std::uintmax_t kept = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder_ / "rounds")) {
    EXPECT_NE(entry.path().filename(), "drive_c") << entry.path();
    if (entry.is_regular_file()) kept += entry.file_size();
  }
  EXPECT_LT(kept, 4u * 4u * 1024u * 1024u);
  for (const char* file : {"install.txt", "uninstall.txt", "changes.txt"})
    EXPECT_TRUE(fs::is_regular_file(folder_ / "rounds" / "round-1" / file)) << file;

  // What setup.exe made, opened as Wine's shell holds it, and the uninstaller's copy kept by its
  // rule after Zapura.exe ran.
  EXPECT_NE(tried.output.find("Desktop\\Demo Editor.lnk starts C:\\Program Files\\VLQ "
                              "Demo\\demo.exe /nuovo\n"),
            std::string::npos);
  EXPECT_NE(tried.output.find(".vdm opens with \"C:\\Program Files\\VLQ Demo\\demo-mini.exe\""),
            std::string::npos);
  const std::size_t left = tried.output.rfind("+ file C:\\windows\\Zapura.exe  " +
                                              std::to_string(fs::file_size(kZapura)) + " bytes A ");
  ASSERT_NE(left, std::string::npos) << tried.output;
  const std::string rule =
      "      not named by the log: the uninstaller's copy, shared by every installed program\n";
  EXPECT_EQ(tried.output.substr(tried.output.find('\n', left) + 1, rule.size()), rule);
  // What Wine writes itself at each start is left out by its rules, named once: no round shows
  // the display adapter's key that each start of Wine's display driver adds.
  EXPECT_EQ(count(tried.output, "Not compared: written by Wine itself, "), 3u);
  EXPECT_EQ(count(tried.output, "Control\\Video\\{"), 0u);
}

TEST_F(PackTryWineTest, AMissingDataFileFailsNamingTheCauses) {
  write("prova.exe", "programma di prova\n");
  const fs::path description = write("prova.toml", R"([program]
name = "Prova"
version = "1.0"
folder = "Prova"
group = "Prova"
backdrop = 0

[[file]]
name = "prova.exe"
source = "prova.exe"
destination = "program"

[[shortcut]]
name = "Prova"
target = "prova.exe"
location = "group"
)");
  const fs::path package = build(description, "Prova");
  ASSERT_TRUE(fs::remove(package / "file 0.setup"));
  const Result tried = tryPackage(package);
  EXPECT_EQ(tried.exitCode, 2) << tried.output;
  EXPECT_EQ(count(tried.output, "== Round 1: the only install\n"), 1u);
  EXPECT_EQ(count(tried.output, "== Round 2: the only install, without a person (/S)\n"), 1u);
  // The install tells that it could not copy the file, and makes no shortcut to it.
  const std::string incomplete =
      "FAILED: setup ended with exit code 7 after the message title=\"Installazione incompleta\"";
  const std::string held =
      "FAILED: a file the package holds is missing: C:\\Program Files\\Prova\\prova.exe";
  const std::string logged =
      "FAILED: a file the log names is missing: C:\\Program Files\\Prova\\prova.exe";
  const std::string shortcut = "FAILED: a shortcut the package holds is missing: C:\\";
  for (const std::string& cause : {incomplete, held, logged, shortcut})
    EXPECT_NE(tried.output.find(cause), std::string::npos) << tried.output;
  EXPECT_NE(tried.output.find("\\Prova\\Prova.lnk\n"), std::string::npos) << tried.output;
  EXPECT_EQ(tried.output.find("Prova\\Prova.lnk starts"), std::string::npos) << tried.output;
}

}  // namespace
}  // namespace vlq::test
