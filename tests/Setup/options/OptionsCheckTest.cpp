// Options checked against a package and a sandbox machine before anything is made: the types the
// package offers, a folder the list can open (a ready drive, names Windows holds, no file on its
// way), a group Windows can name, the extensions the package offers.

#include <gtest/gtest.h>

#include "Package/PackageFormat.h"
#include "Setup/options/SetupOptions.h"
#include "platform/Ansi.h"
#include "platform/WindowsNames.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/HostFiles.h"

namespace vlq {
namespace {

ExtensionRow extensionRow(const std::string& name) {
  ExtensionRow row;
  row[extcol::Target] = "1";
  row[extcol::Name] = name;
  return row;
}

class OptionsCheck : public ::testing::Test {
 protected:
  OptionsCheck() {
    settings_.DefaultFolderName = "Demo";
    settings_.InstallTypeCount = 1;
    settings_.ExtensionCount = 2;
    // A file where a folder of the way would be, and one where the program folder would be.
    fs().createTextFile("C:\\Leggimi.txt");
    fs().createFolder("C:\\Program Files");
    fs().createFolder("C:\\Program Files\\Mia ditta");
    fs().createFolder("C:\\Cartella");
    fs().createTextFile("C:\\Cartella\\Demo");
  }

  FileSystem& fs() { return machine_->platform().fileSystem; }

  // The refusal's message of a command line, or an empty text when it can be followed.
  std::string refusal(const std::string& line) {
    const auto refused = refusalOf(parseSetupOptions(line), settings_, rows_, fs());
    return refused ? refused->message : "";
  }

  test::TemporaryFolder temporary_;
  std::unique_ptr<sandbox::SandboxMachine> machine_ =
      sandbox::SandboxMachine::open(temporary_.path(), "C:\\Pacchetto\\setup.exe");
  PackageSettings settings_;
  std::vector<ExtensionRow> rows_ = {extensionRow(".txt"), extensionRow(".Doc")};
};

TEST_F(OptionsCheck, OptionsThePackageAndTheMachineCanFollowPass) {
  for (const std::string line : {
           "",
           "/S /D=C:\\Programmi /GROUP=Ditta /TYPE=2 /EXT=.TXT,.doc /OVERWRITE=ALL "
           "/LOG=C:\\resoconto.txt",
           "/D=c:\\",
           "/D=\"C:\\Program Files\\Mia ditta\"",
           "/TYPE=1",
           "/NOEXT",
           // The shortcut stage drops the backslashes at the group's ends; none is left of \.
           "/GROUP=\\Ditta\\Strumenti\\",
           "/GROUP=\\",
       })
    EXPECT_EQ(refusal(line), "") << line;
}

TEST_F(OptionsCheck, OptionsThatCannotBeFollowedAreRefusedNamingWhy) {
  const std::string longName(kMaxNameLength + 1, 'x');
  const struct {
    std::string line, named;
  } cases[] = {
      {"/TYPE=3", "/TYPE"},
      {"/D=A:\\Programmi", "A:"},  // a drive that is not ready
      {"/D=Q:\\Programmi", "Q:"},  // a drive the machine has not
      {"/D=Programmi", "Programmi"},
      {"/D=\\\\server\\condivisa", "/D"},
      {"/D=C:Programmi", "/D"},
      {"/D=C:\\Leggimi.txt\\Sotto", "C:\\Leggimi.txt"},
      {"/D=C:\\Nuova\\Sotto\\", "non esiste"},  // the folder list opens only what is there
      {"/D=C:\\Leggimi.txt", "C:\\Leggimi.txt"},
      {"/D=C:\\Cartella", "C:\\Cartella\\Demo"},
      {"/D=C:\\A?B", "A?B"},
      {"/D=C:\\A\\\\B", "\\ di seguito"},
      {"/D=C:\\CON\\Sotto", "CON"},
      {"/D=C:\\Fine.", "Fine."},
      {"/D=C:\\" + longName, longName},
      // Each name fits, the program folder does not.
      {"/D=C:\\" + std::string(120, 'x') + "\\" + std::string(120, 'y'),
       std::to_string(kMaxFolderLength)},
      {"/GROUP=Ditta:Strumenti", "Ditta:Strumenti"},
      {"/GROUP=..\\Fuori", ".."},
      {"/GROUP=Ditta\\\\Strumenti", "\\ di seguito"},
      {"/GROUP=\"Ditta\\Strumenti \"", "Strumenti "},
      {"/EXT=.txt,.xyz", ".xyz"},
  };
  for (const auto& c : cases) {
    const std::string message = refusal(c.line);
    EXPECT_NE(message.find(c.named), std::string::npos) << c.line << ": " << ansiToUtf8(message);
  }
}

TEST_F(OptionsCheck, TheTypesOfferedAreThoseOfThePage) {
  const struct {
    int16_t installTypeCount;
    int lastType;  // the last type that passes
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {5, 3}, {-1, 3}};
  for (const auto& c : cases) {
    settings_.InstallTypeCount = c.installTypeCount;
    for (int type = 1; type <= 3; ++type)
      EXPECT_EQ(refusal("/TYPE=" + std::to_string(type)).empty(), type <= c.lastType)
          << "count " << c.installTypeCount << ", type " << type;
  }
}

TEST_F(OptionsCheck, APackageWithoutTheExtensionPageOffersNoExtension) {
  settings_.ExtensionCount = 0;
  EXPECT_NE(refusal("/EXT=.txt").find("/EXT"), std::string::npos);
  EXPECT_EQ(refusal("/NOEXT"), "");
}

}  // namespace
}  // namespace vlq
