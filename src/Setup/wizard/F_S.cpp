// F_S: its design values and the connection of its events to its handlers.

#include "Setup/wizard/F_S.h"

#include "common/ErrorModes.h"

#include "Setup/FormDesign.h"
#include "Setup/SetupState.h"
#include "Setup/WizardCollaborators.h"
#include "forms/Application.h"
#include "platform/Ansi.h"
#include "platform/Platform.h"

namespace vlq {

using design::arial;
using design::place;
using forms::Alignment;

F_S::F_S(WizardCollaborators& program)
    : Form(program.app(), "F_S"),
      program_(program),
      Drive1(Fr(2), "Drive1", program.platform().fileSystem),
      Dir1(Fr(2), "Dir1", program.platform().fileSystem) {
  design();
  // The drive and folder lists open on the current folder, the program's own.
  skipStep([&] {
    const std::string current = program.platform().system.programFolder();
    Drive1.open(current);
    Dir1.open(current);
  });
  connectHandlers();
}

SetupState& F_S::state() const {
  return program_.state();
}

void F_S::design() {
  backColor = forms::kGrey;
  borderStyle = forms::BorderStyle::FixedSingle;
  controlBox = false;
  minButton = false;
  maxButton = false;
  showInTaskbar = false;
  startPosition = forms::StartPosition::CenterOwner;
  bounds = forms::Rect{0, 0, 8340, 5535};
  font = arial(9);

  place(Image1, 120, 360, 2505, 3300);
  Image1.stretch = true;

  place(Label1, 120, 4200, 2535, 1215);
  Label1.alignment = Alignment::Center;
  Label1.setCaption(
      "VLQ-Setup è una utility per installare i tuoi programmi. Puoi utilizzarla anche tu! Per "
      "saperne di più clicca sul pulsante ABOUT"_ansi);

  struct ButtonDesign {
    forms::CommandButton& button;
    int left;
    const char* caption;
  };
  for (const ButtonDesign& b :
       {ButtonDesign{Cm_Dietro, 2880, "&Indietro"}, ButtonDesign{Cm_Avanti, 4320, "&Avanti"},
        ButtonDesign{Cm_Esci, 5760, "&Esci"}, ButtonDesign{Cm_About, 7200, "A&bout"}}) {
    place(b.button, b.left, 4920, 975, 495);
    b.button.font = arial(9, true);
    b.button.backColor = forms::kGrey;
    b.button.graphical = true;
    b.button.setCaption(b.caption);
  }
  Cm_Dietro.setEnabled(false);
  Cm_Avanti.isDefault = true;
  Cm_Esci.isCancel = true;

  const std::string pageCaptions[7] = {
      "Descrizione del programma",
      "Contratto di utilizzo",
      "Scegli la Cartella per l'installazione",
      "Creazione Cartella nel menu di avvio",
      "Tipo di installazione:",
      "Estensioni da Associare al Programma",
      "Informazioni ottenute...",
  };
  for (const auto& [index, frame] : Fr) {
    place(*frame, 2880, 240, 5295, 4455);
    frame->backColor = forms::kGrey;
    frame->captionFont = arial(12);
    frame->setCaption(pageCaptions[index]);
  }

  // Page 0.
  for (forms::TextBox* text : {&T_Descrizione, &T_Contratto}) {
    text->multiLine = true;
    text->readOnly = true;
    text->scrollBars = forms::ScrollBars::Vertical;
    text->backColor = forms::kWhite;
    text->font = arial(11.25);
  }
  place(T_Descrizione, 120, 360, 5055, 3975);

  // Page 1.
  place(T_Contratto, 120, 360, 5055, 3615);
  place(O_Accetto(0), 240, 4080, 2415, 285);
  place(O_Accetto(1), 2880, 4080, 2295, 285);
  O_Accetto(0).setCaption("Accetto il contratto");
  O_Accetto(1).setCaption("NON Accetto");
  for (const auto& [index, option] : O_Accetto) option->font = arial(11.25);
  O_Accetto(1).setValue(true);

  // Page 2.
  place(Label2, 240, 480, 4815, 975);
  Label2.alignment = Alignment::Center;
  Label2.setCaption(
      " sarà installato nella cartella indicata. Per cambiare cartella di installazione, "
      "sceglierla tramite i controlli qui sotto."_ansi);
  place(Drive1, 240, 1440, 4815, 315);
  place(Dir1, 240, 1920, 4815, 1620);
  place(L_Dir, 240, 3840, 4815, 375);
  L_Dir.border = true;

  // Page 3.
  // As wide as the page lets it be (120 twips in from the frame's sides, as Label8), so that its
  // text takes three lines in Arial 9.75 between the caption and T_NomeGruppo.
  place(Label4, 120, 300, 5055, 855);
  Label4.alignment = Alignment::Center;
  Label4.font = arial(9.75);
  Label4.setCaption(
      "Verrà creato una cartella nel menu di avvio con le icone del programma. Potete cambiare il "
      "nome della cartella stessa o lasciare quello di default scritto qui sotto."_ansi);
  place(T_NomeGruppo, 240, 1200, 4815, 390);
  T_NomeGruppo.backColor = forms::kGrey;
  T_NomeGruppo.font = arial(12);
  T_NomeGruppo.toolTip = "Puoi anche modificare il percorso nel menu di avvio...";
  place(Label6, 240, 1680, 4815, 300);
  Label6.alignment = Alignment::Center;
  Label6.font = arial(9.75);
  Label6.setCaption("Cartelle nel Menu di Avvio già esistenti:"_ansi);
  place(List_avvio, 240, 2040, 4815, 2220);
  List_avvio.backColor = forms::kWhite;
  List_avvio.font = design::font("Courier New", 12);
  List_avvio.sorted = false;  // rows in insertion order; the start-up computes the places

  // Page 4.
  place(Label7, 240, 360, 4815, 375);
  Label7.setCaption("Scegli il tipo di installazione desiderato:");
  place(Op_Tipo(0), 240, 840, 4815, 975);
  place(Op_Tipo(1), 240, 1920, 4815, 975);
  place(Op_Tipo(3), 240, 3120, 4815, 975);
  for (const auto& [index, option] : Op_Tipo) option->font = arial(12);
  Op_Tipo(0).setValue(true);

  // Page 5.
  place(Label8, 120, 360, 4935, 1935);
  Label8.alignment = Alignment::Center;
  Label8.font = arial(11.25);
  Label8.setCaption(
      "Il programma associerà le estensioni indicate nel seguente menu a se stesso. Potete "
      "decidere di non associare una o più estensioni fra quelle elencate scegliendole dal menu e "
      "cliccando sul relativo bottone selettivo a destra. Per non associare alcuna estensione, "
      "porre un check nel comando in fondo."_ansi);
  place(ListEstensioni, 240, 2280, 1935, 1590);
  ListEstensioni.sorted = true;
  ListEstensioni.font = arial(11.25);
  ListEstensioni.toolTip =
      "Clicca su una estensione per decidere se associarla o meno a questo programma";
  place(O_Est(0), 2520, 2400, 2535, 375);
  place(O_Est(1), 2520, 3120, 2535, 375);
  O_Est(0).setCaption("Associa");
  O_Est(1).setCaption("NON Associare");
  for (const auto& [index, option] : O_Est) {
    option->font = arial(12);
    option->setEnabled(false);
  }
  place(Ch_NoEstensioni, 840, 3960, 3375, 375);
  Ch_NoEstensioni.setCaption("Non Associare alcuna estensione");

  // Page 6.
  place(Label3, 240, 360, 4815, 1695);
  Label3.alignment = Alignment::Center;
  Label3.font = arial(11.25);
  Label3.setCaption(
      "Il programma di Setup ha immagazzinato tutte le informazioni necessarie per procedere "
      "all'installazione del software. Per concludere l'installazione premere Avanti. Grazie per "
      "aver installato...");
  place(Label5, 240, 2280, 4815, 1455);
  Label5.alignment = Alignment::Center;
  Label5.foreColor = design::kRed;
  Label5.font = arial(15.75, true);
}

// The handlers capture this, so the form must stay at the same address while they are in use. The
// contract and install type options have none, since their values are read only when needed.
void F_S::connectHandlers() {
  Cm_Avanti.onClick = [this] { Cm_Avanti_Click(); };
  Cm_Dietro.onClick = [this] { Cm_Dietro_Click(); };
  Cm_Esci.onClick = [this] { Cm_Esci_Click(); };
  Cm_About.onClick = [this] { Cm_About_Click(); };
  Drive1.onChange = [this] { Drive1_Change(); };
  Dir1.onChange = [this] { Dir1_Change(); };
  List_avvio.onClick = [this] { List_avvio_Click(); };
  ListEstensioni.onClick = [this] { ListEstensioni_Click(); };
  // The index is copied into each handler because the loop variable is gone by the time a click
  // arrives.
  for (const auto& [index, option] : O_Est) option->onClick = [this, i = index] { O_Est_Click(i); };
}

}  // namespace vlq
