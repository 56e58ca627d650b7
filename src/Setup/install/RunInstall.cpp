// The install run: the summary, the program folder and the log, the stages in their order and
// under their conditions, the completion message and the restart question; then the end of the
// program. Only the first two steps run in fatal mode; from the program folder on, a step that
// fails is abandoned and the next one runs, except that the uninstall log that cannot be written
// ends the run in fatal mode (exit code MachineFailure).

#include "Setup/NumberText.h"
#include "Setup/ProgressPanel.h"
#include "Setup/SetupProgram.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"
#include "forms/Application.h"
#include "forms/ExitCodes.h"
#include "platform/Ansi.h"
#include "platform/FolderPath.h"

namespace vlq {

namespace {

// The kinds the chosen install type accepts.
void setAcceptedKinds(InstallRun& run) {
  for (const InstallTypeKinds& type : kInstallTypeKinds) {
    if (run.choices().installTypeChosen(type.option)) {
      std::copy(std::begin(type.kinds), std::end(type.kinds), run.AcceptedKinds);
      return;
    }
  }
}

}  // namespace

std::string fatalInstallMessage() {
  return "Si è verificato un errore imprevisto nell'installazione del programma. Potrebbe mancare "
         "qualche file. Contattare il produttore del programma per una copia aggiornata del "
         "SetUp."_ansi;
}

void RunInstall(SetupProgram& program) {
  InstallRun run(program);
  const WizardChoices& choices = run.choices();
  const SetupState& s = run.state();
  const PackageSettings& settings = s.PackageSettings;
  const auto fatalMessage = [&] { program.app().msgBox(fatalInstallMessage()); };

  std::vector<std::string> levels;
  runFatal(
      [&] {
        program.hideWizard();
        program.progressPanel().showSummary(
            "Riassunto delle operazioni eseguite:\r\nCartella del programma: " +
            run.programFolder() + "\r\nNome Gruppo nel menu di Avvio: " + choices.groupName() +
            "\r\nFile da copiare:" + numberText(settings.FileCount));
        levels = programFolderLevels(run.programFolder(), settings.DefaultFolderName);
      },
      fatalMessage, exitcode::MachineFailure);

  // Skip mode from here on, but for the log: a log that cannot be opened or written ends the run
  // in fatal mode, before the object of the record it could not write is made.
  runFatal(
      [&] {
        // A level that exists already is recorded all the same.
        for (const std::string& level : levels) {
          skipStep([&] { run.platform().fileSystem.createFolder(level); });
          run.CreatedFolders.push_back(level);
        }
        run.log.open(run.platform().fileSystem, run.programFolder() + UninstallLog::kFileName);
        for (const std::string& folder : run.CreatedFolders)
          skipStep([&] { run.log.appendFolder(folder); });

        const bool hasFiles = settings.FileCount >= 1;
        if (hasFiles) {
          setAcceptedKinds(run);
          copyFiles(run);
        }
        // Each later stage begins with the last caption of the one before it on the screen.
        const auto stage = [&run](bool runs, void (&body)(InstallRun&)) {
          run.paintSteps();
          if (runs) body(run);
        };
        stage(hasFiles && settings.ShortcutCount > 0, createShortcuts);
        stage(hasFiles && !choices.noExtensions() && settings.ExtensionCount > 0,
              associateExtensions);
        stage(true, installUninstaller);
        stage(true, addRegistryValues);
        stage(true, registerUninstall);
        run.log.close();
      },
      fatalMessage, exitcode::MachineFailure);

  run.showStep("Installazione completata ...");
  program.app().msgBox(
      "L'installazione è stata completata con successo! Per disinstallare il programma scegliete "
      "'UnInstall' dal menu di avvio nella cartella "_ansi +
          choices.groupName() +
          " oppure dal Pannello di Controllo/Installazione Applicazioni scegliete " +
          settings.ProgramName + " " + settings.ProgramVersion,
      forms::msgbox::Ok, std::string("Installazione Completata"));
  if (s.OfferRestart) {
    const int answer = program.app().msgBox(
        "Il programma installato potrebbe avere bisogno che Windows venga riavviato. Riavvio ora?",
        forms::msgbox::YesNo, std::string("Riavvio il sistema?"));
    if (answer == forms::msgbox::AnswerYes) run.platform().shell.restartWindows();
  }
  program.app().end();
}

}  // namespace vlq
