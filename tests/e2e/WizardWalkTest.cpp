// The whole wizard of the sample package on real windows: every page (the first step by Enter, on
// the default button), the contract refused and accepted, the folder list walked by double-clicks,
// a group typed, the third install type, an extension left out, the summary, the about box, and
// the quit question answered No, then Yes. The screenshots of every step stay in the build folder.

#include <gtest/gtest.h>

#include "e2e/SetupRun.h"
#include "platform/ExitCodes.h"

namespace vlq::e2e {
namespace {

TEST(WizardWalkTest, VisitsEveryPageOfTheSamplePackageAndQuits) {
  SetupCase run("wizard-walk");
  run.copyDemoPackage();
  const SetupResult result = run.run(
      "screenshot 01-description\n"
      "key Enter\n"
      "click Cm_Avanti\n"
      "answer OK\n"
      "click O_Accetto(0)\n"
      "screenshot 02-contract\n"
      "click Cm_Avanti\n"
      "folder Dir1 c:\\windows\\system32\n"
      "screenshot 03-folder\n"
      "click Cm_Avanti\n"
      "type T_NomeGruppo Gruppo di prova\n"
      "screenshot 04-group\n"
      "click Cm_Avanti\n"
      "click Op_Tipo(3)\n"
      "screenshot 05-install-type\n"
      "click Cm_Avanti\n"
      "pick ListEstensioni \".txt\"\n"
      "click O_Est(1)\n"
      "check Ch_NoEstensioni\n"
      "screenshot 06-extensions\n"
      "click Cm_Avanti\n"
      "screenshot 07-summary\n"
      "click Cm_About\n"
      "screenshot 08-about\n"
      "close\n"
      "click Cm_Dietro\n"
      "screenshot 09-back\n"
      "click Cm_Esci\n"
      "answer No\n"
      "key Escape\n"
      "answer Yes\n",
      /*screenshotEveryStep=*/true);
  ASSERT_FALSE(result.timedOut) << result.dump();
  ASSERT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::UserQuit)) << result.dump();

  const std::vector<std::string> pages = {"page F_S Fr(0)", "page F_S Fr(1)", "page F_S Fr(2)",
                                          "page F_S Fr(3)", "page F_S Fr(4)", "page F_S Fr(5)",
                                          "page F_S Fr(6)", "page F_S Fr(5)"};
  EXPECT_EQ(result.linesStartingWith("page "), pages) << result.dump();

  const std::string quitTitle = "Vuoi interrompere l'installazione di Demo Editor";
  const std::string quitText =
      "Sei sicuro di voler abbandonare l'installazione? In ogni caso non sono ancora stati copiati "
      "files nel sistema. Potrai riprendere l'installazione quando vorrai.";
  const std::vector<std::string> boxes = {
      "msgbox title=\"Setup di Demo Editor\" text=\"Se non si accetta il contratto cliccando sulla "
      "scelta \\\"Accetto il Contratto\\\", l'installazione non può procedere. In tal caso "
      "cliccare "
      "sul bottone \\\"Esci\\\" posto in basso a destra.\" style=64 answer=OK",
      "msgbox title=\"" + quitTitle + "\" text=\"" + quitText + "\" style=4 answer=No",
      "msgbox title=\"" + quitTitle + "\" text=\"" + quitText + "\" style=4 answer=Yes"};
  EXPECT_EQ(result.linesStartingWith("msgbox "), boxes) << result.dump();

  // The real windows' captions.
  EXPECT_EQ(result.linesStartingWith("window F_S caption=\"Installazione di Demo Editor\" ").size(),
            1u);
  EXPECT_EQ(result.linesStartingWith("window F_Principale caption=\"VLQ-Setup\" ").size(), 1u);
  EXPECT_EQ(result
                .linesStartingWith(
                    "window F_Informazioni caption=\"Informazioni sull'autore del Setup\" ")
                .size(),
            1u);
  EXPECT_TRUE(result.hasLine("show F_Informazioni modal"));
  EXPECT_TRUE(result.hasLine("unload F_Informazioni"));
  // The screenshots of the named steps and of every step were written.
  for (const char* shot : {"01-description", "05-install-type", "08-about", "step-000-start"})
    EXPECT_NO_THROW(result.screenshot(shot)) << shot;
}

// The about box lies in front of the wizard at its design place and closes back to the same page.
TEST(WizardWalkTest, AboutBoxIsShownInFrontAndClosesToTheSamePage) {
  SetupCase run("about-box");
  run.copyDemoPackage();
  const SetupResult result = run.run(
      "click Cm_About\n"
      "screenshot about\n"
      "close\n"
      "click Cm_Esci\n"
      "answer Yes\n");
  ASSERT_FALSE(result.timedOut) << result.dump();
  ASSERT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::UserQuit)) << result.dump();
  EXPECT_EQ(result.linesStartingWith("page "), std::vector<std::string>{"page F_S Fr(0)"});
  const auto about = result.clientOf("F_Informazioni");
  ASSERT_TRUE(about) << result.dump();
  // Its design size, 3810 x 1770 twips, at the screen's resolution.
  EXPECT_EQ(about->width, pixelsX(3810));
  EXPECT_EQ(about->height, pixelsY(1770));
  // Its olive background, seen on the screen between its labels.
  const Rgb olive =
      result.screenshot("about").pixel(about->left + 4, about->top + about->height - 4);
  EXPECT_TRUE(closeTo(olive, Rgb{192, 192, 0}, 0)) << describe(olive);
}

}  // namespace
}  // namespace vlq::e2e
