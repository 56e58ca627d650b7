// vlq-pack try run as a program on the demo's package built for the sandbox: it passes every
// round, naming the shared leftovers' rules, its silent rounds too (with the restart's exit code
// where the package offers one); each package fault of the table fails the try, the
// report naming the cause: the install's incomplete end, a file, shortcut, association or value
// of the package that the machine lacks, a file of the log the machine lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

class PackTryTest : public HostProgramTest {
 protected:
  // The demo's package built with the native setup, in the test's folder.
  fs::path demoPackage() {
    const fs::path package = folder_ / "Demo";
    const Result built = runProgram(
        "", VLQ_PACK,
        {"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o", package.string(), "--sandbox"});
    EXPECT_EQ(built.exitCode, 0) << built.output;
    return package;
  }
  Result tryPackage(const fs::path& package) {
    return runProgram("", VLQ_PACK,
                      {"try", package.string(), "--keep", (folder_ / "machines").string()});
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(PackTryTest, DemoPassesEveryRound) {
  const Result tried = tryPackage(demoPackage());
  EXPECT_EQ(tried.exitCode, 0) << tried.output;
  // Three install types and a round without extensions, each walking the pages setup.in1 shows,
  // then each again without a person, making what its walked twin made.
  EXPECT_EQ(count(tried.output, "== Round "), 8u);
  EXPECT_EQ(count(tried.output, "\n  passed\n"), 8u);
  EXPECT_EQ(count(tried.output, "FAILED"), 0u);
  EXPECT_NE(tried.output.find("== Round 4: install type \"Completa\", every extension left out\n"),
            std::string::npos);
  EXPECT_NE(tried.output.find("== Round 6: install type \"Minima\", without a person (/S "
                              "/TYPE=2)\n  changes:\n"),
            std::string::npos);
  EXPECT_NE(tried.output.find("== Round 8: install type \"Completa\", every extension left out, "
                              "without a person (/S /TYPE=1 /NOEXT)\n"),
            std::string::npos);
  EXPECT_EQ(count(tried.output, "  compared with the wizard's round "), 4u);
  EXPECT_NE(tried.output.find("  compared with the wizard's round 4: the changes and the uninstall "
                              "log\n"),
            std::string::npos);
  EXPECT_NE(tried.output.find("extensions (every one left out), summary"), std::string::npos);
  // The shortcuts and commands opened, and a leftover with its rule.
  EXPECT_NE(tried.output.find("Demo Editor.lnk starts c:\\Programmi\\VLQ Demo\\demo.exe /nuovo"),
            std::string::npos);
  EXPECT_NE(tried.output.find(".vdm opens with \"c:\\Programmi\\VLQ Demo\\demo-mini.exe\""),
            std::string::npos);
  EXPECT_NE(tried.output.find("+ file C:\\WINDOWS\\Zapura.exe  42 bytes"), std::string::npos);
  EXPECT_NE(tried.output.find("the uninstaller's copy, shared by every installed program"),
            std::string::npos);
  EXPECT_NE(tried.output.find("+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup\\UninstallLogs\n      "
                              "not named by the log: the list of the machine's uninstall logs, "
                              "shared by every installed program"),
            std::string::npos);
}

// text with the character at of the first place that mark stands replaced by by.
std::string replacedAt(std::string text, const std::string& mark, std::size_t at,
                       const std::string& by) {
  const std::size_t place = text.find(mark);
  EXPECT_NE(place, std::string::npos) << mark;
  return place == std::string::npos ? text : text.replace(place + at, 1, by);
}

// A package that offers a restart: the walked rounds answer its question No and end with 0, the
// silent rounds end with 8 (done, the restart kept from happening), and both pass.
TEST_F(PackTryTest, ASilentRoundEndsWithTheRestartCodeWhereThePackageOffersOne) {
  const fs::path package = demoPackage();
  // The last line: ExtensionCount, ShowContract, OfferRestart.
  write("Demo/setup.in1", replacedAt(readHostFile(package / "setup.in1"), "\r\n3,1,0\r\n", 6, "1"));
  const Result tried = tryPackage(package);
  EXPECT_EQ(tried.exitCode, 0) << tried.output;
  EXPECT_EQ(count(tried.output, "\n  passed\n"), 8u) << tried.output;
  EXPECT_NE(readHostFile(folder_ / "machines" / "round-1" / "install.txt")
                .find("title=\"Riavvio il sistema?\""),
            std::string::npos);
  EXPECT_EQ(readHostFile(folder_ / "machines" / "round-5" / "install.txt")
                .find("title=\"Riavvio il sistema?\""),
            std::string::npos);
}

// A one-line fault of the demo's package and a cause the report names.
struct Fault {
  const char* name;
  const char* file;  // the package file rewritten, or removed when from is empty
  std::string from;
  std::string to;
  std::vector<std::string> causes;
};

// The incomplete end of an install, as the report quotes its message, naming the first object.
std::string incomplete(const std::string& first) {
  return "FAILED: setup ended with exit code 7 after the message title=\"Installazione "
         "incompleta\" "
         "text=\"L'installazione è incompleta: non è stato possibile installare questi "
         "elementi:\\r\\n" +
         first;
}

// A key name longer than the registry takes (256 characters).
const std::string kLongKey = std::string(300, 'k');

const Fault kFaults[] = {
    {"data file missing",
     "file 1.setup",
     "",
     "",
     {incomplete("c:\\\\Programmi\\\\VLQ Demo\\\\Leggimi.txt"),
      "FAILED: a file the package holds is missing: c:\\Programmi\\VLQ Demo\\Leggimi.txt",
      "FAILED: a shortcut the package holds is missing: C:\\WINDOWS\\Menu "
      "Avvio\\Programmi\\VLQ Demo\\Leggimi.lnk",
      "FAILED: a file the log names is missing: c:\\Programmi\\VLQ Demo\\Leggimi.txt"}},
    {"program of an association missing",
     "file 0.setup",
     "",
     "",
     {"FAILED: a file the package holds is missing: c:\\Programmi\\VLQ Demo\\demo.exe",
      "FAILED: a registry value the package holds is missing: HKEY_CLASSES_ROOT\\.vdm\\@",
      "FAILED: a registry value the package holds is missing: "
      "HKEY_CLASSES_ROOT\\vdmfileA\\Shell\\Apri\\command\\@"}},
    {"registry key the machine refuses",
     "setup.r",
     "1,\"Software\\VLQ Demo\\Demo Editor\",\"Versione\"",
     "1,\"Software\\" + kLongKey + "\",\"Versione\"",
     {"FAILED: a registry value the package holds is missing: HKEY_CURRENT_USER\\Software\\" +
      kLongKey + "\\Versione"}},
    {"root code outside its table, which setup passes over",
     "setup.r",
     "1,\"Software\\VLQ Demo\\Demo Editor\",\"Versione\"",
     "7,\"Software\\VLQ Demo\\Demo Editor\",\"Versione\"",
     {"setup.r:1:RootCode: error: RootCode 7 is outside 0 to 4", "FAILED: the package has errors"}},
    {"uninstaller missing",
     "Un.e",
     "",
     "",
     {incomplete("C:\\\\WINDOWS\\\\Zapura.exe"),
      "FAILED: no entry in the system's list of programs"}},
    {"bad location code",
     "Setup.l",
     "1,\"Leggimi\",\"\",\"\"",
     "1,\"Leggimi\",\"\",\"x\"",
     {"FAILED: setup ended with exit code 4 after the message title=\"Setup\" text=\"Errore nel "
      "file setup.l."}},
    {"shortcut name with a folder",
     "Setup.l",
     "1,\"Leggimi\"",
     "1,\"Sub\\Leggimi\"",
     {incomplete("C:\\\\WINDOWS\\\\Menu Avvio\\\\Programmi\\\\VLQ Demo\\\\Sub\\\\Leggimi.lnk"),
      "FAILED: a shortcut the package holds is missing: C:\\WINDOWS\\Menu "
      "Avvio\\Programmi\\VLQ Demo\\Sub\\Leggimi.lnk",
      "FAILED: a file the log names is missing: C:\\WINDOWS\\Menu Avvio\\Programmi\\VLQ "
      "Demo\\Sub\\Leggimi.lnk"}},
};

// The install types that InstallTypeCount offers are the wizard's for every count, a negative one
// too, with extensions and without: try runs one round per type (and one without extensions when
// there are some), never aborts and passes; and check finds no file that no type installs where
// the wizard offers the type that installs it.
TEST_F(PackTryTest, EveryInstallTypeCountGivesTheWizardsTypes) {
  struct Case {
    const char* count;
    std::size_t types;
    bool kindUnoffered;  // the demo's files of the second or third type lie outside what is offered
  };
  for (const Case& c : {Case{"-1", 3, false}, Case{"0", 1, true}, Case{"1", 2, true},
                        Case{"2", 3, false}, Case{"3", 3, false}, Case{"7", 3, false}})
    for (const bool extensions : {true, false}) {
      SCOPED_TRACE(std::string(c.count) + (extensions ? " with extensions" : " without"));
      const fs::path package = demoPackage();
      std::string settings =
          replacedAt(readHostFile(package / "setup.in1"), "\r\n3,\"Completa\"", 2, c.count);
      if (!extensions) settings = replacedAt(settings, "\r\n3,1,0\r\n", 2, "0");
      write("Demo/setup.in1", settings);
      const Result tried = tryPackage(package);
      EXPECT_EQ(tried.exitCode, 0) << tried.output;
      // Each walked round and its silent twin.
      const std::size_t rounds = 2 * (c.types + (extensions ? 1 : 0));
      EXPECT_EQ(count(tried.output, "== Round "), rounds) << tried.output;
      EXPECT_EQ(count(tried.output, "\n  passed\n"), rounds);
      const Result checked = runProgram("", VLQ_PACK, {"check", package.string()});
      EXPECT_EQ(checked.output.find("accepted by no install type") != std::string::npos,
                c.kindUnoffered)
          << checked.output;
      fs::remove_all(package);
      fs::remove_all(folder_ / "machines");
    }
}

TEST_F(PackTryTest, EachFaultFailsNamingItsCause) {
  const fs::path demo = demoPackage();
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    const fs::path package = folder_ / "Faulty";
    fs::remove_all(package);
    fs::copy(demo, package, fs::copy_options::recursive);
    if (fault.from.empty()) {
      ASSERT_TRUE(fs::remove(package / fault.file));
    } else {
      std::string text = readHostFile(package / fault.file);
      const std::size_t at = text.find(fault.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, fault.from.size(), fault.to);
      write("Faulty/" + std::string(fault.file), text);
    }
    const Result tried = tryPackage(package);
    EXPECT_EQ(tried.exitCode, 2);
    for (const std::string& cause : fault.causes)
      EXPECT_NE(tried.output.find(cause), std::string::npos) << tried.output;
  }
}

}  // namespace
}  // namespace vlq::test
