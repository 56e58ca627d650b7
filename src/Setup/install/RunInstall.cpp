// The install run: the summary, the program folder and the log, the stages in their order and
// under their conditions, the completion message and the restart question; then the end of the
// program. Only the first two steps run in fatal mode; from the program folder on, a step that
// fails is abandoned and the next one runs, except that the uninstall log that cannot be written
// (or entered into the machine's list of logs) ends the run in fatal mode (exit code
// MachineFailure). A run that abandoned the making of an object ends with a message naming what is
// missing instead of the completion message, and exit code DoneWithFailures.

#include "Package/NumberText.h"
#include "Setup/InstallCollaborators.h"
#include "Setup/ProgressPanel.h"
#include "Setup/SetupState.h"
#include "Setup/WizardChoices.h"
#include "Setup/install/InstallRun.h"
#include "Setup/options/SetupOptions.h"
#include "common/ErrorModes.h"
#include "common/KnownLogs.h"
#include "common/RunLog.h"
#include "forms/Application.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "platform/FolderPath.h"
#include "platform/WinError.h"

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

// The user's answers, as the run reads them, into the record of the run.
void logChoices(InstallRun& run) {
  RunLog& log = run.program.runLog();
  if (!log.on()) return;
  const WizardChoices& choices = run.choices();
  const PackageSettings& settings = run.state().PackageSettings;
  log.line("Cartella del programma: " + run.programFolder());
  log.line("Gruppo nel menu di avvio: " + choices.groupName());
  if (countSwitchesOn(settings.InstallTypeCount)) {
    const std::string* captions[] = {&settings.InstallTypeCaption1, &settings.InstallTypeCaption2,
                                     &settings.InstallTypeCaption3};
    for (std::size_t type = 0; type < std::size(kInstallTypeKinds); ++type)
      if (choices.installTypeChosen(kInstallTypeKinds[type].option))
        log.line("Tipo di installazione: " + *captions[type]);
  }
  if (extensionPageShown(settings.ExtensionCount)) {
    std::string chosen;
    for (int entry = 0; entry < choices.extensionCount(); ++entry)
      if (!choices.noExtensions() && choices.extensionSelected(entry))
        chosen += " " + choices.extension(entry);
    log.line("Estensioni da associare:" + (chosen.empty() ? std::string(" nessuna") : chosen));
  }
}

}  // namespace

std::string fatalInstallMessage() {
  return "Si è verificato un errore imprevisto nell'installazione del programma. Potrebbe mancare "
         "qualche file. Contattare il produttore del programma per una copia aggiornata del "
         "SetUp."_ansi;
}

void RunInstall(InstallCollaborators& program) {
  InstallRun run(program);
  const WizardChoices& choices = run.choices();
  const SetupState& s = run.state();
  const PackageSettings& settings = s.PackageSettings;
  const auto fatalMessage = [&] { program.app().msgBox(fatalInstallMessage()); };

  logChoices(run);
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
          try {
            run.platform().fileSystem.createFolder(level);
          } catch (const PlatformError& error) {
            if (error.code() != winerr::AlreadyExists) run.missing(level);
          } catch (const Error&) {
            run.missing(level);
          }
          run.CreatedFolders.push_back(level);
        }
        // The log of an earlier install goes aside, known, before the new one takes its place;
        // the new one is known before its first record, so that a log a kill cut short is still
        // one of this machine's.
        const std::string logPath = run.programFolder() + UninstallLog::kFileName;
        run.setAsideEarlierLog();
        run.log.open(run.platform().fileSystem, logPath);
        rememberLog(run.platform(), logPath);
        for (const std::string& folder : run.CreatedFolders)
          skipStep([&] { run.log.appendFolder(folder); });

        const bool hasFiles = countSwitchesOn(settings.FileCount);
        if (hasFiles) {
          setAcceptedKinds(run);
          copyFiles(run);
        }
        // Each later stage begins with the last caption of the one before it on the screen.
        const auto stage = [&run](bool runs, void (&body)(InstallRun&)) {
          run.paintSteps();
          if (runs) body(run);
        };
        stage(hasFiles && countSwitchesOn(settings.ShortcutCount), createShortcuts);
        stage(hasFiles && !choices.noExtensions() && countSwitchesOn(settings.ExtensionCount),
              associateExtensions);
        stage(true, installUninstaller);
        stage(true, addRegistryValues);
        stage(true, registerUninstall);
        run.finishLog();
      },
      fatalMessage, exitcode::MachineFailure);

  const bool complete = run.missingCount() == 0;
  if (complete) {
    run.showStep("Installazione completata ...");
    program.app().msgBox(
        "L'installazione è stata completata con successo! Per disinstallare il programma "
        "scegliete 'UnInstall' dal menu di avvio nella cartella "_ansi +
            choices.groupName() +
            " oppure dal Pannello di Controllo/Installazione Applicazioni scegliete " +
            settings.ProgramName + " " + settings.ProgramVersion,
        forms::msgbox::Ok, std::string("Installazione Completata"));
  } else {
    run.showStep("Installazione incompleta ...");
    program.app().msgBox(incompleteInstallMessage(run.missingNames(), run.missingCount()),
                         forms::msgbox::Ok, std::string("Installazione incompleta"));
  }
  // A restart that the command line keeps from happening is told by the exit code instead.
  const SetupOptions& options = program.options();
  const bool restartKept = s.OfferRestart && (options.noRestart || options.silent);
  if (s.OfferRestart && !restartKept) {
    const int answer = program.app().msgBox(
        "Il programma installato potrebbe avere bisogno che Windows venga riavviato. Riavvio ora?",
        forms::msgbox::YesNo, std::string("Riavvio il sistema?"));
    if (answer == forms::msgbox::AnswerYes) run.platform().shell.restartWindows();
  }
  if (restartKept) program.runLog().line("Riavvio di Windows necessario, non eseguito");
  program.app().end(!complete     ? exitcode::DoneWithFailures
                    : restartKept ? exitcode::RestartNeeded
                                  : exitcode::Done);
}

}  // namespace vlq
