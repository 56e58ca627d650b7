// The wizard's pages: the forward and backward steps with their skips and the state of
// Cm_Dietro, the contract and quit messages, the destination folder, the drive recovery, the
// group choice and the about box.

#include <gtest/gtest.h>

#include <vector>

#include "Setup/wizard/SetupTestRun.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq::test {
namespace {

// A transcript line of a message box, the texts given in UTF-8.
std::string msgboxLine(const std::string& title, const std::string& text, int style,
                       const std::string& answer) {
  // The line is compared whole, so title, text, style number and answer must all match. Both texts
  // go through the transcript's own quoting, because kContractText has quotation marks inside it.
  return "msgbox title=" + forms::quoteForTranscript(title) +
         " text=" + forms::quoteForTranscript(text) + " style=" + std::to_string(style) +
         " answer=" + answer;
}

const char* const kContractText =
    "Se non si accetta il contratto cliccando sulla scelta \"Accetto il Contratto\", "
    "l'installazione non può procedere. In tal caso cliccare sul bottone \"Esci\" posto in basso "
    "a destra.";
const char* const kQuitText =
    "Sei sicuro di voler abbandonare l'installazione? In ogni caso non sono ancora stati copiati "
    "files nel sistema. Potrai riprendere l'installazione quando vorrai.";

// A package with a description (D), a contract (C), install types (T) and extensions (E).
PackageFiles packageWith(bool d, bool c, bool t, bool e) {
  SettingsFields f;
  // Only flags and counts are chosen here. The description and contract texts stay as PackageFiles
  // starts with them, so a test that needs a text missing has to reset it itself.
  f.ShowDescription = d ? "1" : "0";
  f.ShowContract = c ? "1" : "0";
  f.InstallTypeCount = t ? "2" : "0";
  f.ExtensionCount = e ? "1" : "0";
  PackageFiles package;
  package.settings = f.file();
  // One row goes with the count of 1, so that count and rows agree.
  if (e)
    package.extensions = "1,\".dmo\",\"Documento\",0,6,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  return package;
}

// What one step should leave behind: the page shown, and whether Cm_Dietro can be used from it.
struct Step {
  int page;
  bool backEnabled;
};

// Checks the page twice, in the program's state and in the frame that stands in front, since one
// could change without the other. The text in after names the step in a failure message.
void expectStep(SetupTestRun& run, const Step& step, const std::string& after) {
  EXPECT_EQ(run.state().CurrentPage, step.page) << after;
  EXPECT_EQ(frontPage(run.wizard()), step.page) << after;
  EXPECT_EQ(run.wizard().Cm_Dietro.enabled(), step.backEnabled) << after;
}

TEST(WizardNavigation, PageSequencesForwardAndBackward) {
  // The four bits of mask run through all sixteen packages. Mask 5, for example, has a description
  // and install types, so the pages expected are 0, 2, 3, 4 and 6. Pages 2, 3 and 6 belong to
  // every sequence.
  for (int mask = 0; mask < 16; ++mask) {
    const bool d = mask & 1, c = mask & 2, t = mask & 4, e = mask & 8;
    SCOPED_TRACE(::testing::Message() << "description " << d << ", contract " << c
                                      << ", install types " << t << ", extensions " << e);
    std::vector<int> pages;
    if (d) pages.push_back(0);
    if (c) pages.push_back(1);
    pages.insert(pages.end(), {2, 3});
    if (t) pages.push_back(4);
    if (e) pages.push_back(5);
    pages.push_back(6);

    SetupTestRun run(packageWith(d, c, t, e));
    run.startUp("answer OK\n");  // the install run's completion message
    F_S& w = run.wizard();
    expectStep(run, {pages[0], false}, "start-up");
    for (std::size_t k = 1; k < pages.size(); ++k) {
      // O_Accetto(1) is selected at load, so without this click the forward step would show the
      // contract message and stay on page 1.
      if (run.state().CurrentPage == 1) w.O_Accetto(0).click();
      w.Cm_Avanti.click();
      expectStep(run, {pages[k], true}, "forward to " + std::to_string(pages[k]));
    }
    // The condition tests k and then lowers it, so the body sees the second last position down to
    // 0 although k is unsigned. With five pages it runs for 3, 2, 1 and 0, and only at 0 must
    // Cm_Dietro be disabled.
    for (std::size_t k = pages.size() - 1; k-- > 0;) {
      w.Cm_Dietro.click();
      expectStep(run, {pages[k], k > 0}, "backward to " + std::to_string(pages[k]));
    }
    // The contract is not accepted again here: the choice made on the first pass has to survive
    // the way back.
    for (std::size_t k = 1; k < pages.size(); ++k) w.Cm_Avanti.click();
    expectStep(run, {6, true}, "forward again");
    // The forward step on the last page starts the install run, which ends the program after
    // its completion message, the log written into the program folder.
    EXPECT_THROW(w.Cm_Avanti.click(), EndProgram);
    // The step has already counted on to 7, one past the last page, when the exception leaves the
    // click.
    EXPECT_EQ(run.state().CurrentPage, 7);
    EXPECT_FALSE(w.visible());
    EXPECT_EQ(run.transcriptLines("msgbox title=\"Installazione Completata\"").size(), 1u);
    // The caption ends in a backslash, so the file name is appended directly. The log has to open
    // with a folder record, marked by d: the uninstaller compares the first folder record with the
    // log's own place when no entry in the list of programs names the log.
    EXPECT_EQ(run.machine()
                  .platform()
                  .fileSystem.readFile(w.L_Dir.caption() + "UnInstall.VLQUninstall")
                  .substr(0, 1),
              "d");
  }
}

TEST(WizardNavigation, SkipsTestTheTextsNotTheFlags) {
  // A description page whose text is missing is still the first page; the contract flag with a
  // missing text shows the contract page first, but the backward step passes over it.
  PackageFiles package = packageWith(false, true, false, false);
  package.contract.reset();
  package.description.reset();
  SetupTestRun run(package);
  run.startUp();
  F_S& w = run.wizard();
  expectStep(run, {1, false}, "start-up");
  w.O_Accetto(0).click();
  w.Cm_Avanti.click();
  expectStep(run, {2, true}, "forward");
  w.Cm_Dietro.click();
  // Page 0 is reached although its flag is 0 and start-up did not open on it.
  expectStep(run, {0, false}, "backward passes over the empty contract");
  w.Cm_Avanti.click();
  // Start-up goes by the flag and the steps by the text, so page 1 could be seen only as the
  // opening page.
  expectStep(run, {2, true}, "forward passes over it too");
}

TEST(WizardNavigation, OnlyACountOfZeroPassesAPageOver) {
  SettingsFields f;
  f.ShowDescription = "0";
  f.ShowContract = "0";
  // A count of -1 tells a comparison with zero from a test for a positive number: the latter would
  // pass these pages over.
  f.InstallTypeCount = "-1";
  f.ExtensionCount = "-1";
  PackageFiles package;
  package.settings = f.file();
  SetupTestRun run(package);
  run.startUp();
  F_S& w = run.wizard();
  for (const int page : {3, 4, 5, 6}) {
    w.Cm_Avanti.click();
    expectStep(run, {page, true}, "forward to " + std::to_string(page));
  }
  // The pages are there, with nothing on them.
  EXPECT_EQ(w.Op_Tipo(0).caption(), "");
  EXPECT_TRUE(w.Op_Tipo(3).visible());
  EXPECT_TRUE(w.ListEstensioni.items().empty());
  for (const int page : {5, 4, 3, 2}) {
    w.Cm_Dietro.click();
    // With both flags at 0 the wizard opened on page 2, so that is where the way back ends.
    expectStep(run, {page, page > 2}, "backward to " + std::to_string(page));
  }
}

TEST(WizardNavigation, RefusedContractShowsTheMessageAndStays) {
  SetupTestRun run(packageWith(false, true, true, false));
  // One answer for each of the two refusals; the accepted step further down must ask nothing.
  run.startUp("answer OK\nanswer OK\n");
  F_S& w = run.wizard();
  w.Cm_Avanti.click();
  expectStep(run, {1, false}, "refused");
  w.O_Accetto(0).click();
  w.O_Accetto(1).click();  // changing one's mind counts
  w.Cm_Avanti.click();
  expectStep(run, {1, false}, "refused again");
  EXPECT_EQ(run.transcriptLines("msgbox"),
            std::vector<std::string>(2, msgboxLine("Setup di Demo", kContractText, 64, "OK")));
  w.O_Accetto(0).click();
  w.Cm_Avanti.click();
  expectStep(run, {2, true}, "accepted");
  // An empty script shows that both answers were used up.
  EXPECT_TRUE(run.host().script().empty());
}

TEST(WizardNavigation, QuitAnsweredNoKeepsEveryChoiceOnEveryPage) {
  // Walk every page; on each one Escape asks the question and No changes nothing.
  SetupTestRun run(packageWith(true, true, true, true));
  std::string script;
  // The entries stand in page order, one for each of the seven pages, and each makes that page's
  // choice before Escape is pressed. The first and last pages have nothing to choose.
  const char* const steps[] = {"",
                               "click O_Accetto(0)\n",
                               "folder Dir1 c:\\\n",
                               "type T_NomeGruppo Il mio gruppo\n",
                               "click Op_Tipo(3)\n",
                               "pick ListEstensioni 0\nclick O_Est(1)\n",
                               ""};
  for (const char* step : steps) script += std::string(step) + "key Escape\nanswer No\nkey Enter\n";
  // Enter on page 6 would start the install run, so the last one is cut off and a second Escape,
  // answered Yes, takes its place.
  script.resize(script.size() - std::string("key Enter\n").size());
  script += "key Escape\nanswer Yes\n";
  const std::string before = run.machine().snapshot();
  EXPECT_EQ(run.run(script), exitcode::UserQuit);
  // Stops here if the script itself failed, as the checks below would then describe a wizard that
  // never got to the last page.
  ASSERT_FALSE(run.failure) << run.failure->message;

  const std::string question =
      msgboxLine("Vuoi interrompere l'installazione di Demo", kQuitText, 4, "No");
  // Seven questions answered No, one for each page, come before the single Yes.
  std::vector<std::string> expected(7, question);
  expected.push_back(msgboxLine("Vuoi interrompere l'installazione di Demo", kQuitText, 4, "Yes"));
  EXPECT_EQ(run.transcriptLines("msgbox"), expected);
  F_S& w = run.wizard();
  EXPECT_EQ(run.state().CurrentPage, 6);
  EXPECT_TRUE(w.O_Accetto(0).value());
  EXPECT_EQ(w.L_Dir.caption(), "c:\\Demo\\");
  EXPECT_EQ(w.T_NomeGruppo.text(), "Il mio gruppo");
  EXPECT_TRUE(w.Op_Tipo(3).value());
  // The package has one extension, and O_Est(1) clicked on its row leaves it unselected.
  EXPECT_EQ(run.state().ExtensionSelected, std::vector<bool>{false});
  // Yes ended the program at once, having written nothing.
  EXPECT_EQ(run.machine().snapshot(), before);
  EXPECT_TRUE(run.host().script().empty());
}

TEST(WizardNavigation, QuitAnsweredYesOnTheFirstPageEndsTheProgram) {
  SetupTestRun run;
  const std::string before = run.machine().snapshot();
  // The Enter after the answer is a probe: it must still be waiting in the script when the program
  // has ended.
  EXPECT_EQ(run.run("click Cm_Esci\nanswer Yes\nkey Enter\n"), exitcode::UserQuit);
  EXPECT_EQ(run.machine().snapshot(), before);
  // Nothing after the answer ran.
  EXPECT_EQ(run.host().script().peek().verb, "key");
  EXPECT_EQ(run.state().CurrentPage, 0);
}

TEST(WizardNavigation, DestinationFolderCaption) {
  struct Case {
    const char* folderName;
    const char* path;
    const char* caption;
  };
  const Case cases[] = {
      {"Demo", "c:\\Programmi", "c:\\Programmi\\Demo\\"},
      {"Demo", "c:\\", "c:\\Demo\\"},
      {"Demo", "c:", "c:\\Demo\\"},
      {"Studio\\Editor", "c:\\WINDOWS\\Menu Avvio", "c:\\WINDOWS\\Menu Avvio\\Studio\\Editor\\"},
      {"", "c:\\Programmi", "c:\\Programmi\\\\"},
  };
  for (const Case& c : cases) {
    SettingsFields f;
    // The name is written in quotation marks, as a text field of the settings file.
    f.DefaultFolderName = std::string("\"") + c.folderName + "\"";
    PackageFiles package;
    package.settings = f.file();
    SetupTestRun run(package);
    run.startUp();
    run.wizard().Dir1.setPath("c:\\WINDOWS");  // away from the start-up's folder first
    run.wizard().Dir1.setPath(c.path);
    EXPECT_EQ(run.wizard().L_Dir.caption(), c.caption) << c.path;
  }
}

TEST(WizardNavigation, AnUnavailableDriveFallsBackToDriveC) {
  SetupTestRun run(packageWith(false, false, false, false));
  // The list is first moved to c:\WINDOWS, so that the return to the root of c: after the failed
  // drive can be told from a list that never moved.
  const int code = run.run(
      "folder Dir1 c:\\WINDOWS\n"
      "drive Drive1 a:\n"
      "answer OK\n"
      "key Escape\n"
      "answer Yes\n");
  ASSERT_FALSE(run.failure) << run.failure->message;
  EXPECT_EQ(code, exitcode::UserQuit);
  // Only the first message is compared, because the quit question adds another one.
  EXPECT_EQ(run.transcriptLines("msgbox").front(),
            msgboxLine("Errore nel drive", "Il drive indicato non è disponibile!", 64, "OK"));
  F_S& w = run.wizard();
  EXPECT_EQ(w.Drive1.drive(), "c:");
  EXPECT_EQ(w.Dir1.path(), "c:\\");
  EXPECT_EQ(w.L_Dir.caption(), "c:\\Demo\\");
  EXPECT_EQ(run.state().CurrentPage, 2);
}

TEST(WizardNavigation, TheFolderListHoldsTheFullPathOfWhatIsTyped) {
  SetupTestRun run;
  run.startUp();
  F_S& w = run.wizard();
  // Each path starts from the folder the one before it left, so the order matters. Pkg is taken
  // below C:\Temp, and c:.. climbs from there back to C:\Temp. The last path asks to climb above
  // the root and stays at the root.
  const std::pair<const char*, const char*> steps[] = {
      {"C:\\Programmi\\..\\Temp", "C:\\Temp\\Demo\\"},
      {"Pkg", "C:\\Temp\\Pkg\\Demo\\"},
      {"c:..", "C:\\Temp\\Demo\\"},
      {"c:\\..\\..", "c:\\Demo\\"},
  };
  for (const auto& [typed, caption] : steps) {
    w.Dir1.setPath(typed);
    EXPECT_EQ(w.L_Dir.caption(), caption) << typed;
  }
}

TEST(WizardNavigation, GroupChoiceCopiesTheRow) {
  SetupTestRun run;
  // Made before start-up, so that the group is there when List_avvio is filled.
  run.machine().makeFolder("C:\\WINDOWS\\Menu Avvio\\Programmi\\Accessori");
  run.startUp();
  F_S& w = run.wizard();
  // The start menu's groups: the new Accessori and the automatic start of a fresh machine.
  ASSERT_EQ(w.List_avvio.items(), (std::vector<std::string>{"Accessori", "Esecuzione automatica"}));
  // Filling the list must not copy a row by itself: the package's own group name stands until a
  // row is chosen.
  EXPECT_EQ(w.T_NomeGruppo.text(), "Gruppo Demo");
  for (const auto& [row, group] :
       std::vector<std::pair<int, std::string>>{{1, "Esecuzione automatica"}, {0, "Accessori"}}) {
    w.List_avvio.setListIndex(row);
    EXPECT_EQ(w.T_NomeGruppo.text(), group);
  }
}

TEST(WizardNavigation, AboutBoxOpensItsLinksAndReturnsToThePage) {
  struct Case {
    const char* what;
    bool refuses;
    int opened;
  };
  // The last number is how many targets the shell should have recorded. A refusing shell throws
  // before it records, so that case expects none, and the failed clicks must not end the run.
  const Case cases[] = {{"shell opens", false, 3}, {"shell refuses", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupTestRun run(packageWith(true, false, false, false));
    run.machine().setShellRefuses(c.refuses);
    // Two Enters lead from page 0 over 2 to 3, as this package has no contract. The group name is
    // typed before the about box opens, so that its survival can be checked afterwards.
    const int code = run.run(
        "key Enter\n"
        "key Enter\n"
        "type T_NomeGruppo Scelto\n"
        "click Cm_About\n"
        "click Label2\n"
        "click Label2\n"
        "click Label3\n"
        "close\n"
        "key Escape\n"
        "answer Yes\n");
    ASSERT_FALSE(run.failure) << run.failure->message;
    EXPECT_EQ(code, exitcode::UserQuit);
    const std::string mail = "mailto:vlq-setup@example.com?Subject=VLQ-Setup1.00";
    const std::vector<std::string> all = {mail, mail, "http://www.example.com/vlq-setup/"};
    // Takes the first c.opened entries of the full list: all three when the shell opens them, an
    // empty list when it refuses. The mail target appears twice because Label2 is clicked twice.
    EXPECT_EQ(run.machine().openedDocuments(),
              std::vector<std::string>(all.begin(), all.begin() + c.opened));
    EXPECT_EQ(run.transcriptLines("show F_Informazioni"),
              std::vector<std::string>{"show F_Informazioni modal"});
    // Closing the box must unload it, and just once.
    EXPECT_EQ(run.transcriptLines("unload F_Informazioni").size(), 1u);
    // Back on the same page with every choice unchanged.
    EXPECT_EQ(run.state().CurrentPage, 3);
    EXPECT_EQ(frontPage(run.wizard()), 3);
    EXPECT_TRUE(run.wizard().Cm_Dietro.enabled());
    EXPECT_EQ(run.wizard().T_NomeGruppo.text(), "Scelto");
  }
}

TEST(WizardNavigation, AboutBoxDesign) {
  SetupTestRun run;
  run.startUp();
  F_Informazioni& a = run.aboutBox();
  EXPECT_EQ(a.caption(), "Informazioni sull'autore del Setup");
  EXPECT_EQ(a.backColor, forms::rgb(192, 192, 0));
  EXPECT_EQ(a.Label2.caption(), "vlq-setup@example.com");
  EXPECT_EQ(a.Label3.caption(), "http://www.example.com/vlq-setup/");
  EXPECT_EQ(a.Label2.foreColor, forms::rgb(255, 0, 0));
  EXPECT_TRUE(a.Label2.handPointer && a.Label3.handPointer);
  EXPECT_EQ(a.Label3.font.name, "Arial Narrow");
  // Reading the design values above must not have loaded the form.
  EXPECT_FALSE(a.loaded());  // loaded when first shown
}

}  // namespace
}  // namespace vlq::test
