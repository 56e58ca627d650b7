// setup's command line read into its options, and the lines refused with the option named.

#include <gtest/gtest.h>

#include "Setup/options/SetupOptions.h"
#include "platform/Ansi.h"

namespace vlq {
namespace {

using Extensions = std::vector<std::string>;

SetupOptions silent() {
  SetupOptions options;
  options.silent = true;
  return options;
}

SetupOptions withFolder(std::string folder, bool isSilent = false) {
  SetupOptions options;
  options.silent = isSilent;
  options.folder = std::move(folder);
  return options;
}

TEST(SetupOptions, ALineIsReadIntoItsOptions) {
  SetupOptions everything;
  everything.group = "Ditta\\Strumenti vari";
  everything.installType = 3;
  everything.extensions = Extensions{".txt", ".doc"};
  everything.overwrite = OverwriteRule::Older;
  everything.noRestart = true;
  everything.logFile = "C:\\temp\\resoconto del giorno.txt";
  SetupOptions none;
  none.noExtensions = true;
  none.extensions = Extensions{};
  SetupOptions ask;
  ask.overwrite = OverwriteRule::Ask;
  SetupOptions italian;
  italian.group = "Città"_ansi;
  italian.extensions = Extensions{".àb"_ansi};
  SetupOptions typed = silent();
  typed.installType = 1;
  typed.overwrite = OverwriteRule::None;
  SetupOptions help;
  help.help = true;

  const struct {
    std::string line;
    SetupOptions options;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"/S", silent()},
      {"/s", silent()},
      {"/S\t/type=1 /overwrite=none", typed},
      {"/d=C:\\Programmi", withFolder("C:\\Programmi")},
      {"/D=\"C:\\Program Files\\Mia ditta\" /S", withFolder("C:\\Program Files\\Mia ditta", true)},
      // The folder without quotes runs over its blanks to the end of the line or the next option.
      {"/S /D=C:\\Program Files\\Mia ditta", withFolder("C:\\Program Files\\Mia ditta", true)},
      {"/D=C:\\Program Files\\Mia ditta   ", withFolder("C:\\Program Files\\Mia ditta")},
      {"/D=C:\\Program Files\\Mia ditta /S", withFolder("C:\\Program Files\\Mia ditta", true)},
      {"/D=C:\\ /S", withFolder("C:\\", true)},
      {"/GROUP=\"Ditta\\Strumenti vari\" /TYPE=3 /EXT=.TXT,.doc,.txt /OVERWRITE=older /NORESTART "
       "/LOG=\"C:\\temp\\resoconto del giorno.txt\"",
       everything},
      {"/NOEXT", none},
      {"/OVERWRITE=Ask", ask},
      {"/GROUP=Città /EXT=.ÀB"_ansi, italian},
      {"/?", help},
      // /? asks for the help whatever else the line holds.
      {"/S /? /X pippo", help},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSetupOptions(c.line), c.options) << c.line;
}

TEST(SetupOptions, FilesThatExistAreAskedForUnlessTheRunIsSilent) {
  EXPECT_EQ(parseSetupOptions("").overwriteRule(), OverwriteRule::Ask);
  EXPECT_EQ(parseSetupOptions("/S").overwriteRule(), OverwriteRule::Older);
  EXPECT_EQ(parseSetupOptions("/S /OVERWRITE=ALL").overwriteRule(), OverwriteRule::All);
  EXPECT_EQ(parseSetupOptions("/OVERWRITE=NONE").overwriteRule(), OverwriteRule::None);
}

TEST(SetupOptions, ALineThatCannotBeFollowedIsRefusedNamingTheOption) {
  const struct {
    std::string line, named;
  } cases[] = {
      {"pippo", "\"pippo\""},
      {"/S pippo", "\"pippo\""},
      {"-S", "\"-S\""},
      {"/X", "/X"},
      {"/Silent", "/Silent"},
      {"/", "/"},
      {"/D", "/D"},
      {"/D=", "/D"},
      {"/D=\"\"", "/D"},
      {"/D= /S", "/D"},
      {"/GROUP= /S", "/GROUP"},
      {"/LOG", "/LOG"},
      {"/D=\"C:\\Program Files", "/D"},
      {"/D=\"C:\\Programmi\"Demo", "/D"},
      {"/S=1", "/S"},
      {"/NOEXT=.txt", "/NOEXT"},
      {"/TYPE=4", "/TYPE"},
      {"/TYPE=0", "/TYPE"},
      {"/TYPE=01", "/TYPE"},
      {"/TYPE=uno", "/TYPE"},
      {"/OVERWRITE=SEMPRE", "/OVERWRITE"},
      {"/EXT=txt", "/EXT"},
      {"/EXT=.", "/EXT"},
      {"/EXT=.a,,.b", "/EXT"},
      {"/EXT=.a,", "/EXT"},
      {"/EXT=.a*", "/EXT"},
      {"/S /s", "/S"},
      {"/type=1 /TYPE=2", "/TYPE"},
      {"/D=C:\\A /d=C:\\B", "/D"},
      {"/EXT=.txt /NOEXT", "/NOEXT"},
      {"/NOEXT /EXT=.txt", "/EXT"},
      {"/S /OVERWRITE=ask", "/OVERWRITE=ASK"},
  };
  for (const auto& c : cases) {
    try {
      parseSetupOptions(c.line);
      ADD_FAILURE() << c.line << " was not refused";
    } catch (const OptionsRefusal& refusal) {
      EXPECT_NE(refusal.message.find(c.named), std::string::npos)
          << c.line << ": " << ansiToUtf8(refusal.message);
    }
  }
}

TEST(SetupOptions, ATypeNamesItsButtonOnThePage) {
  EXPECT_EQ(installTypeButton(1), 0);
  EXPECT_EQ(installTypeButton(2), 1);
  EXPECT_EQ(installTypeButton(3), 3);
}

TEST(SetupOptions, TheExtensionsKeptAreThoseOfExtWithoutRegardToCase) {
  const SetupOptions all = parseSetupOptions("");
  const SetupOptions some = parseSetupOptions("/EXT=.txt");
  const SetupOptions none = parseSetupOptions("/NOEXT");
  EXPECT_TRUE(extensionChosen(all, ".doc"));
  EXPECT_TRUE(extensionChosen(some, ".TXT"));
  EXPECT_FALSE(extensionChosen(some, ".doc"));
  EXPECT_FALSE(extensionChosen(none, ".txt"));
}

}  // namespace
}  // namespace vlq
