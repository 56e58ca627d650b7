// The start-up: the three folders, the package settings with the first page and the captions they
// give, the texts, the picture and the destination folder.

#include <gtest/gtest.h>

#include "Setup/Modulo1.h"

#include <functional>

#include "Setup/wizard/SetupTestRun.h"
#include "forms/Picture.h"
#include "platform/Ansi.h"

namespace vlq::test {
namespace {

// Starts with a space because the start-up puts the program name in front: "Demo" gives "Demo sarà
// installato...". The _ansi suffix turns the accented letter into the code page that the controls'
// texts use.
const std::string kLabel2Design =
    " sarà installato nella cartella indicata. Per cambiare cartella di installazione, "
    "sceglierla tramite i controlli qui sotto."_ansi;

// What the start-up makes of a setup.in1.
struct Expected {
  // The defaults are the outcome of an unchanged SettingsFields, so a case states only its
  // differences.
  int page = 0;
  std::string name = "Demo";
  std::string version = "2.1";
  std::string folderName = "Demo";
  std::string group = "Gruppo Demo";
  int scheme = 0;
  int installTypes = 2;
  // In order, the captions of Op_Tipo(0), Op_Tipo(1) and Op_Tipo(3); the third one has index 3,
  // not 2.
  std::string captions[3] = {"Tipica", "Minima", "Completa"};
  // Only a count of 1 hides the third choice. With 0 types it stays visible with an empty caption.
  bool thirdTypeVisible = true;
  int extensionCount = 0;
  bool description = true;  // setup.tx_ loaded
  bool contract = true;     // setup.ct_ loaded
  bool offerRestart = false;
};

// One setup.in1 and its outcome. The file comes from the first that applies: missing writes none,
// file is taken as it stands, and otherwise the changed fields are joined.
struct SettingsCase {
  const char* what;
  std::function<void(SettingsFields&)> fields;     // changes to the default fields
  std::function<void(Expected&)> expected;         // changes to the default expectations
  std::optional<std::string> file = std::nullopt;  // the whole file instead of the fields
  bool missing = false;
};

void noChange(SettingsFields&) {}

TEST(StartUp, SettingsGiveTheFirstPageAndTheCaptions) {
  const SettingsCase cases[] = {
      {"description and contract", noChange, [](Expected&) {}},
      {"contract only", [](SettingsFields& f) { f.ShowDescription = "0"; },
       [](Expected& e) {
         // The first page follows from the two flags: 0 when the description is shown, else 1 when
         // the contract is, else 2. setup.tx_ is in the package here too, but its text is not
         // loaded while the flag is off.
         e.page = 1;
         e.description = false;
       }},
      {"description only", [](SettingsFields& f) { f.ShowContract = "0"; },
       [](Expected& e) { e.contract = false; }},
      {"neither",
       [](SettingsFields& f) {
         f.ShowDescription = "0";
         f.ShowContract = "0";
       },
       [](Expected& e) {
         e.page = 2;
         e.description = e.contract = false;
       }},
      {"flags in quotes and a bare restart flag",
       [](SettingsFields& f) {
         f.ShowDescription = "\"1\"";
         f.ShowContract = "\"1\"";
         f.OfferRestart = "1";
       },
       [](Expected& e) { e.offerRestart = true; }},
      {"quoted restart flag", [](SettingsFields& f) { f.OfferRestart = "\"1\""; },
       [](Expected& e) { e.offerRestart = true; }},
      {"flags 2, empty and 0 are not set",
       [](SettingsFields& f) {
         // Only 1, bare or in quotes, sets a flag. With 2 for the description and nothing for the
         // contract both are off, which gives page 2.
         f.ShowDescription = "2";
         f.ShowContract = "";
         f.OfferRestart = "0";
       },
       [](Expected& e) {
         e.page = 2;
         e.description = e.contract = false;
       }},
      {"restart flag 2", [](SettingsFields& f) { f.OfferRestart = "2"; }, [](Expected&) {}},
      {"one install type hides the third", [](SettingsFields& f) { f.InstallTypeCount = "1"; },
       [](Expected& e) {
         e.installTypes = 1;
         e.thirdTypeVisible = false;
       }},
      {"three install types", [](SettingsFields& f) { f.InstallTypeCount = "3"; },
       [](Expected& e) { e.installTypes = 3; }},
      {"no install types leaves the captions empty",
       [](SettingsFields& f) { f.InstallTypeCount = "0"; },
       [](Expected& e) {
         e.installTypes = 0;
         e.captions[0] = e.captions[1] = e.captions[2] = "";
       }},
      {"scheme and counts as read",
       [](SettingsFields& f) {
         f.BackdropScheme = "6";
         f.ExtensionCount = "-2";
       },
       [](Expected& e) {
         // Neither value is adjusted: a negative extension count reaches the settings as -2.
         e.scheme = 6;
         e.extensionCount = -2;
       }},
      {"a bare number as a text field gives its digits",
       [](SettingsFields& f) { f.ProgramVersion = "3"; }, [](Expected& e) { e.version = "3"; }},
      {"a scheme out of range stops the reading",
       [](SettingsFields& f) {
         f.ShowDescription = "0";
         // 40000 is above 32767, the largest signed 16-bit number. The name, version, folder and
         // group come earlier in the file and are kept, while the scheme and everything after it
         // keep their empty or zero values.
         f.BackdropScheme = "40000";
       },
       [](Expected& e) {
         e.page = 2;  // ShowContract is never read
         e.description = e.contract = false;
         e.installTypes = 0;
         e.captions[0] = e.captions[1] = e.captions[2] = "";
       }},
      {"a text in a count field stops the reading",
       [](SettingsFields& f) { f.InstallTypeCount = "\"due\""; },
       [](Expected& e) {
         // The description flag was read before the bad count, so the page stays 0 and that text
         // is loaded. The contract flag comes after it and stays off.
         e.installTypes = 0;
         e.captions[0] = e.captions[1] = e.captions[2] = "";
         e.contract = false;
       }},
      {"a file that ends after the group", noChange,
       [](Expected& e) {
         // Five fields are present. What follows the group is left at zero or empty, just as when
         // a bad field stops the reading.
         e.installTypes = 0;
         e.captions[0] = e.captions[1] = e.captions[2] = "";
         e.contract = false;
       },
       std::string("1,\"Demo\",\"2.1\",\"Demo\",\"Gruppo Demo\"\r\n")},
      {"one field a line, quoted commas, no line end at the end", noChange,
       [](Expected& e) {
         // Line ends separate fields as commas do, blanks before a field are skipped, and a comma
         // inside quotes belongs to the name. The tenth field, 1, is the count of install types,
         // and the last one sets the restart flag although no line end follows it.
         e.name = "Demo, edizione 2";
         e.installTypes = 1;
         e.thirdTypeVisible = false;
         e.captions[2] = "";
         e.offerRestart = true;
       },
       std::string("1\r\n\"Demo, edizione 2\"\r\n  \"2.1\"\r\n\"Demo\"\r\n\"Gruppo Demo\"\r\n0\r\n"
                   "3\r\n0\r\n0\r\n1\r\n\"Tipica\"\r\n\"Minima\"\r\n\"\"\r\n0\r\n1\r\n1")},
      {"no setup.in1", noChange,
       [](Expected& e) {
         e = Expected{};
         e.page = 2;
         e.name = e.version = e.folderName = e.group = "";
         e.installTypes = 0;
         e.captions[0] = e.captions[1] = e.captions[2] = "";
         e.description = e.contract = false;
       },
       std::nullopt, true},
  };

  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsFields fields;
    c.fields(fields);
    Expected e;
    c.expected(e);
    PackageFiles package;
    package.settings = c.missing ? std::nullopt : c.file ? c.file : fields.file();
    // A new run for each case, so no setting, caption or text carries over from the case before.
    SetupTestRun run(package);
    run.startUp();

    const SetupState& s = run.state();
    F_S& w = run.wizard();
    EXPECT_EQ(s.CurrentPage, e.page);
    // The state's page number and the frame really in front are checked separately, since either
    // could change without the other.
    EXPECT_EQ(frontPage(w), e.page);
    // There is no way back from the first page shown, even when that is page 1 or 2.
    EXPECT_FALSE(w.Cm_Dietro.enabled());
    // The start-up loads the wizard and fills its controls but does not show it yet.
    EXPECT_TRUE(w.loaded());
    EXPECT_FALSE(w.visible());

    EXPECT_EQ(s.PackageSettings.ProgramName, e.name);
    EXPECT_EQ(s.PackageSettings.BackdropScheme, e.scheme);
    EXPECT_EQ(s.PackageSettings.InstallTypeCount, e.installTypes);
    EXPECT_EQ(s.PackageSettings.ExtensionCount, e.extensionCount);
    EXPECT_EQ(s.OfferRestart, e.offerRestart);

    EXPECT_EQ(w.caption(), "Installazione di " + e.name);
    EXPECT_EQ(run.backdrop().Label1.caption(), "SetUp di " + e.name + " " + e.version);
    EXPECT_EQ(w.Label2.caption(), e.name + kLabel2Design);
    EXPECT_EQ(w.Label5.caption(), e.name);
    EXPECT_EQ(w.T_NomeGruppo.text(), e.group);
    EXPECT_EQ(w.L_Dir.caption(), "c:\\Programmi\\" + e.folderName + "\\");

    EXPECT_EQ(w.Op_Tipo(0).caption(), e.captions[0]);
    EXPECT_EQ(w.Op_Tipo(1).caption(), e.captions[1]);
    EXPECT_EQ(w.Op_Tipo(3).caption(), e.captions[2]);
    EXPECT_TRUE(w.Op_Tipo(1).visible());
    EXPECT_EQ(w.Op_Tipo(3).visible(), e.thirdTypeVisible);
    // The first install type is the chosen one in every case, even when the file gives no types.
    EXPECT_TRUE(w.Op_Tipo(0).value());

    EXPECT_EQ(w.T_Descrizione.text(), e.description ? "Descrizione\r\ndel programma" : "");
    EXPECT_EQ(w.T_Contratto.text(), e.contract ? "Contratto\r\n" : "");
  }
}

TEST(StartUp, Folders) {
  struct Case {
    std::string programFolder;
    std::string packageDir;
  };
  // A backslash is added to C:\Temp\Pkg but not to A:\, which already ends in one. The package
  // itself stays in kPackageDir, so the second case also shows that the folders are set without
  // any settings.
  const Case cases[] = {{"C:\\Temp\\Pkg", "C:\\Temp\\Pkg\\"}, {"A:\\", "A:\\"}};
  for (const Case& c : cases) {
    SetupTestRun run;
    run.machine().setProgramFolder(c.programFolder);
    run.startUp();
    EXPECT_EQ(run.state().PackageDir, c.packageDir);
    EXPECT_EQ(run.state().WindowsDir, "C:\\WINDOWS\\");
    EXPECT_EQ(run.state().SystemDir, "C:\\WINDOWS\\SYSTEM\\");
  }
}

TEST(StartUp, PackageFileNamesAreCaseBlind) {
  PackageFiles package;
  package.settings.reset();
  package.description.reset();
  SetupTestRun run(package);
  // The constructor wrote neither of these two files, so the start-up can find them only under the
  // names in capitals.
  run.machine().writeFile(std::string(kPackageDir) + "SETUP.IN1", SettingsFields{}.file());
  run.machine().writeFile(std::string(kPackageDir) + "Setup.Tx_", "Maiuscole");
  run.startUp();
  EXPECT_EQ(run.state().PackageSettings.ProgramName, "Demo");
  EXPECT_EQ(run.wizard().T_Descrizione.text(), "Maiuscole");
}

TEST(StartUp, PictureIsLoadedWhenItIsOne) {
  struct Case {
    std::optional<std::string> file;
    bool loaded;
  };
  // A valid bitmap is kept byte for byte. A file that is no picture and a missing file both leave
  // Image1 empty.
  const Case cases[] = {
      {smallBitmap(), true}, {std::string("not a picture"), false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    PackageFiles package;
    package.picture = c.file;
    SetupTestRun run(package);
    run.startUp();
    EXPECT_EQ(run.wizard().Image1.picture(), c.loaded ? *c.file : "");
    // A failing step is abandoned; the later ones still run.
    EXPECT_EQ(run.state().PackageSettings.ProgramName, "Demo");
  }
}

TEST(StartUp, TextsAreShownUnchanged) {
  PackageFiles package;
  package.description = "Riga uno\r\n\r\nPiù righe: \"quote\", virgole\r\n"_ansi;
  package.contract = std::string("");
  SetupTestRun run(package);
  run.startUp();
  // The blank line, quotes, commas, accented letter and final line end must all survive: the text
  // is taken whole, not split into fields like setup.in1.
  EXPECT_EQ(run.wizard().T_Descrizione.text(), *package.description);
  EXPECT_EQ(run.wizard().T_Contratto.text(), "");
  EXPECT_EQ(run.state().CurrentPage, 0);  // the flags choose the page, not the texts
}

// Without c:\Programmi (any Windows that is not Italian) the destination is never left empty: the
// system's folder for programs when it exists, else the folder where the lists stand (where they
// opened, or the root of C when the drive assignment moved them from another drive).
TEST(StartUp, WithoutTheProgrammiFolderTheDestinationIsTheSystemsFolderForPrograms) {
  struct Case {
    const char* programFolder;
    const char* programFilesDir;  // nullptr: the value of a fresh machine, C:\Programmi
    const char* folderListPath;
    const char* folderCaption;
  };
  const Case cases[] = {
      {"C:\\Temp\\Pkg", "C:\\Program Files", "C:\\Program Files", "C:\\Program Files\\Demo\\"},
      {"C:\\Temp\\Pkg", nullptr, "C:\\Temp\\Pkg", "C:\\Temp\\Pkg\\Demo\\"},
      {"C:\\Temp\\Pkg", "", "C:\\Temp\\Pkg", "C:\\Temp\\Pkg\\Demo\\"},
      // The package is not on A:, so its settings give no folder name.
      {"A:\\", nullptr, "c:\\", "c:\\\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.programFolder) + " " +
                 (c.programFilesDir ? c.programFilesDir : "-"));
    SetupTestRun run;
    Platform& platform = run.machine().platform();
    // A new machine has this folder, and the start-up would choose it first.
    platform.fileSystem.removeFolder("C:\\Programmi");
    if (c.programFilesDir) {
      run.machine().makeFolder("C:\\Program Files");
      SetRegistryValue(platform.registry, regroot::LocalMachine,
                       "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                       c.programFilesDir, regtype::Sz);
    }
    // Replaces the folder set by the constructor, so it must come before startUp, which reads it.
    run.machine().setProgramFolder(c.programFolder);
    run.startUp();
    EXPECT_EQ(run.wizard().Dir1.path(), c.folderListPath);
    EXPECT_EQ(run.wizard().L_Dir.caption(), c.folderCaption);
  }
}

TEST(StartUp, TheProgressPanelIsHidden) {
  SetupTestRun run;
  run.startUp();
  // The panel and its summary text belong to the install run, which the start-up alone does not
  // reach.
  EXPECT_FALSE(run.backdrop().Frame1.visible());
  EXPECT_TRUE(run.backdrop().T_R.text().empty());
}

}  // namespace
}  // namespace vlq::test
