// F_S: the wizard's navigation (forward, backward, quit, about, the install run), the destination
// folder and the group choice.

#include "Setup/SetupState.h"
#include "Setup/WizardCollaborators.h"
#include "Setup/wizard/F_Informazioni.h"
#include "Setup/wizard/F_S.h"
#include "common/ErrorModes.h"
#include "common/RunLog.h"
#include "forms/Application.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/FolderPath.h"
#include "platform/Platform.h"

namespace vlq {

void F_S::Cm_Avanti_Click() {
  SetupState& s = state();
  const PackageSettings& settings = s.PackageSettings;
  if (s.CurrentPage == 1 && !O_Accetto(0).value()) {
    app().msgBox(
        "Se non si accetta il contratto cliccando sulla scelta \"Accetto il Contratto\", "
        "l'installazione non può procedere. In tal caso cliccare sul bottone \"Esci\" posto in "
        "basso a destra."_ansi,
        forms::msgbox::Information, "Setup di " + settings.ProgramName);
    return;
  }
  if (s.CurrentPage == 1) program_.runLog().line("Contratto accettato");
  Cm_Dietro.setEnabled(true);
  if (T_Contratto.text().empty() && s.CurrentPage == 0) s.CurrentPage = 1;
  if (s.CurrentPage == 3 && offeredInstallTypes(settings.InstallTypeCount) == 0) s.CurrentPage = 4;
  ++s.CurrentPage;
  if (s.CurrentPage == 5 && !extensionPageShown(settings.ExtensionCount)) s.CurrentPage = 6;
  if (s.CurrentPage == 7) RunInstall();
  Fr(s.CurrentPage).bringToFront();
  logPage();
}

void F_S::logPage() {
  program_.runLog().line("Pagina: " + Fr(state().CurrentPage).caption());
}

void F_S::RunInstall() {
  vlq::RunInstall(program_);
}

void F_S::Cm_Dietro_Click() {
  SetupState& s = state();
  const PackageSettings& settings = s.PackageSettings;
  if (s.CurrentPage == 6 && !extensionPageShown(settings.ExtensionCount)) s.CurrentPage = 5;
  if (s.CurrentPage == 5 && offeredInstallTypes(settings.InstallTypeCount) == 0) s.CurrentPage = 4;
  if (T_Contratto.text().empty() && s.CurrentPage == 2) s.CurrentPage = 1;
  Fr(s.CurrentPage - 1).bringToFront();
  --s.CurrentPage;
  logPage();
  // No page lies before the one now shown.
  const bool noDescription = T_Descrizione.text().empty();
  const bool noContract = T_Contratto.text().empty();
  if (s.CurrentPage == 0 || (s.CurrentPage == 1 && noDescription) ||
      (s.CurrentPage == 2 && noDescription && noContract))
    Cm_Dietro.setEnabled(false);
}

void F_S::Cm_Esci_Click() {
  const int answer = app().msgBox(
      "Sei sicuro di voler abbandonare l'installazione? In ogni caso non sono ancora stati "
      "copiati files nel sistema. Potrai riprendere l'installazione quando vorrai.",
      forms::msgbox::YesNo,
      "Vuoi interrompere l'installazione di " + state().PackageSettings.ProgramName);
  if (answer == forms::msgbox::AnswerYes) app().end(exitcode::UserQuit);
}

void F_S::Cm_About_Click() {
  program_.aboutBox().showModal();
}

void F_S::Drive1_Change() {
  try {
    Dir1.setPath(Drive1.drive());
  } catch (const Error&) {
    app().msgBox("Il drive indicato non è disponibile!"_ansi, forms::msgbox::Information,
                 "Errore nel drive");
    // Runs this handler again, for drive C. A machine without a drive C leaves the lists alone.
    skipStep([&] { Drive1.setDrive("c:"); });
  }
}

void F_S::Dir1_Change() {
  // With Dir1 on c:\Programmi and the default folder name Foo, the caption becomes
  // c:\Programmi\Foo\.
  L_Dir.setCaption(withBackslash(Dir1.path()) + state().PackageSettings.DefaultFolderName + "\\");
}

void F_S::List_avvio_Click() {
  const int row = List_avvio.listIndex();
  // A negative row means no selection, and the group name is then kept.
  if (row >= 0) T_NomeGruppo.setText(List_avvio.item(row));
}

}  // namespace vlq
