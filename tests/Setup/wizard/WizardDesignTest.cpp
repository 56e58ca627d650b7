// The wizard's design values that its behaviour rests on: the pages' order at load, the default
// and cancel buttons, the control arrays and what is hidden or disabled at load.

#include <gtest/gtest.h>

#include <vector>

#include "Setup/wizard/SetupTestRun.h"

namespace vlq::test {
namespace {

// Builds the wizard with start, which leaves the form not yet loaded, and reads the values its
// controls are created with. One test walks the form's children for the stacking of the page
// frames, then reads each page by its index; the other reads the buttons, the option arrays and
// the window's own properties. Nothing is clicked.
TEST(WizardDesign, PagesAtLoadFrontFirst) {
  SetupTestRun run;
  run.start();
  std::vector<int> frames;
  for (const forms::Control* child : run.wizard().children())
    if (child->kind() == forms::ControlKind::Frame) frames.push_back(child->index());
  // Frame 6 stands third, so the order of the children is not the order of the steps. Code that
  // wants a page must go by its index.
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 6, 2, 3, 4, 5}));
  const char* const captions[] = {"Descrizione del programma",
                                  "Contratto di utilizzo",
                                  "Scegli la Cartella per l'installazione",
                                  "Creazione Cartella nel menu di avvio",
                                  "Tipo di installazione:",
                                  "Estensioni da Associare al Programma",
                                  "Informazioni ottenute..."};
  for (int i = 0; i < 7; ++i) {
    const forms::Frame& page = run.wizard().Fr(i);
    EXPECT_EQ(page.caption(), captions[i]);
    EXPECT_EQ(page.captionFont.size, 12);
    // With one left edge and width for all, the pages overlap across the form, and the stacking
    // order decides which is seen.
    EXPECT_EQ(page.bounds.left, 2880);
    EXPECT_EQ(page.bounds.width, 5295);
  }
}

TEST(WizardDesign, ButtonsArraysAndStatesAtLoad) {
  SetupTestRun run;
  run.start();
  F_S& w = run.wizard();
  EXPECT_FALSE(w.loaded());  // loaded by the start-up
  EXPECT_TRUE(w.Cm_Avanti.isDefault);
  EXPECT_TRUE(w.Cm_Esci.isCancel);
  EXPECT_FALSE(w.Cm_Dietro.isDefault || w.Cm_Dietro.isCancel || w.Cm_About.isCancel);
  EXPECT_FALSE(w.Cm_Dietro.enabled());
  EXPECT_EQ(w.Cm_Dietro.caption(), "&Indietro");
  EXPECT_EQ(w.Cm_Avanti.caption(), "&Avanti");
  EXPECT_EQ(w.Cm_Esci.caption(), "&Esci");
  EXPECT_EQ(w.Cm_About.caption(), "A&bout");
  EXPECT_TRUE(w.Cm_Avanti.font.bold);

  // The array has a gap: a loop from 0 to 3 would meet an index without a control.
  EXPECT_TRUE(w.Op_Tipo.contains(0) && w.Op_Tipo.contains(1) && w.Op_Tipo.contains(3));
  EXPECT_FALSE(w.Op_Tipo.contains(2));
  EXPECT_TRUE(w.Op_Tipo(0).value());
  // Refusal is preselected, so accepting the contract takes a click.
  EXPECT_TRUE(w.O_Accetto(1).value());
  EXPECT_FALSE(w.O_Accetto(0).value());
  EXPECT_FALSE(w.O_Est(0).enabled() || w.O_Est(1).enabled());

  EXPECT_FALSE(w.controlBox || w.minButton || w.maxButton || w.showInTaskbar);
  EXPECT_EQ(w.bounds.width, 8340);
  EXPECT_EQ(w.bounds.height, 5535);
  EXPECT_EQ(w.Label5.foreColor, forms::rgb(255, 0, 0));
  EXPECT_TRUE(w.Label5.font.bold);
  EXPECT_EQ(w.List_avvio.font.name, "Courier New");
  EXPECT_TRUE(w.L_Dir.border);
  EXPECT_TRUE(w.T_Descrizione.multiLine && w.T_Descrizione.readOnly);
  EXPECT_EQ(w.T_NomeGruppo.toolTip, "Puoi anche modificare il percorso nel menu di avvio...");
}

}  // namespace
}  // namespace vlq::test
