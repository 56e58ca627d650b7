// F_Uninstall: the start (the log named three ways, and trusted or refused), the replay of the log
// record by record, the removal of the folders deepest first, the end that finishes the work or
// keeps what is left for a second run, and the single deletions.

#include "Uninstall/F_Uninstall.h"

#include <cstdint>
#include <string>
#include <vector>

#include "Uninstall/ShortenedLog.h"
#include "Uninstall/UninstallProgram.h"
#include "common/ErrorModes.h"
#include "common/KnownLogs.h"
#include "common/UninstallLogRecord.h"
#include "forms/Application.h"
#include "platform/Ansi.h"
#include "platform/FolderPath.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "platform/WinErrorText.h"

namespace vlq {

namespace {

// Runs step: empty when it completed, else the text of its failure for the run log.
template <class Step>
std::string failureOf(Step&& step) {
  try {
    step();
    return {};
  } catch (const Error& error) {
    return failureText(error);
  }
}

// A registry call's result code for the run log: empty for success.
std::string resultText(uint32_t code) {
  return code == winerr::Success ? std::string() : windowsErrorText(code);
}

// A run log's line of an operation on what: done, or not done with its failure.
std::string outcome(const std::string& failure, const std::string& done, const std::string& notDone,
                    const std::string& what) {
  return failure.empty() ? done + ": " + what : notDone + ": " + what + " (" + failure + ")";
}

}  // namespace

F_Uninstall::F_Uninstall(UninstallProgram& program)
    : Form(program.app(), "F_Uninstall"), program_(program) {
  setCaption("Form1");
  onLoad = [this] { Form_Load(); };
}

void F_Uninstall::Form_Load() {
  const std::string& commandLine = program_.commandLine();
  forms::Application& app = program_.app();
  if (commandLine.empty()) {
    note("Esito: nessun log indicato");
    app.msgBox(
        "Per disinstallare un programma installato con VLQ-Setup, cliccare sul file "
        "Uninstall.VLQUninstall. Se il programma è stato installato con VLQ-FreeSetup, invece, "
        "rinominare il file Uninstall.vlq in Uninstall.VLQUninstall e cliccarci sopra."_ansi,
        forms::msgbox::Ok, std::string("Il Programma ha bisogno del file Uninstall!"));
    app.end(exitcode::PackageError);
  }
  FileSystem& files = program_.platform().fileSystem;
  bool opened = false;
  if (commandLine.back() == '\\') {
    for (const char* name : {kEarlierEditionLogFileName, kUninstallLogFileNameLowerCase}) {
      LogPath = commandLine + name;
      if (skipStep([&] { log_ = files.openTextFile(LogPath); })) {
        opened = true;
        break;
      }
    }
  } else {
    LogPath = commandLine;
    opened = skipStep([&] { log_ = files.openTextFile(LogPath); });
  }
  if (!opened) {
    note("Log non trovato: " + LogPath);
    invalidFile(exitcode::PackageError);
  }
  note("Log: " + LogPath);
  // A log that speaks for no install of this machine gets no further than this.
  trust_ = LogTrust::of(program_.platform(), LogPath);
  if (!trust_) {
    note("Log rifiutato: nessuna installazione di questa macchina lo ha scritto");
    invalidFile(exitcode::PackageError);
  }
  if (!trust_->known()) note("Log estraneo: agisce solo nella sua cartella");
  RunUninstall();
  app.end();
}

void F_Uninstall::RunUninstall() {
  forms::Application& app = program_.app();
  const int answer = app.msgBox("Siete sicuri di volere disintallare il programma selezionato?",
                                forms::msgbox::Question | forms::msgbox::YesNo,
                                "Disinstallazione in corso..." + LogPath);
  note(answer == forms::msgbox::AnswerYes ? "Conferma: sì"_ansi : "Conferma: no");
  if (answer != forms::msgbox::AnswerYes) {
    note("Esito: nulla è stato cambiato"_ansi);
    app.end(exitcode::UserQuit);
  }

  // Each line is carried out before the next; a line the replay cannot carry out ends it with the
  // invalid-file message, the earlier lines done, and the exit code tells a malformed line
  // (PackageError) from a failure of the machine (MachineFailure). What the log may not do is
  // passed over.
  folders_.emplace(program_.platform().fileSystem, trust_->logFolder());
  runFatal(
      [&] {
        std::uint64_t number = 0;
        for (std::string line; readLogLine(*log_, line);) replay(parseLogLine(line), ++number);
      },
      [&] {
        note("Il log non può essere letto oltre"_ansi);
        invalidFile(exitcode::MachineFailure);
      });
  log_.reset();  // the log is closed
  if (!left_.empty()) finishPartly();
  finish();
}

void F_Uninstall::replay(const LogRecord& record, std::uint64_t number) {
  // A malformed line ends the replay, whatever the log may do.
  if (std::holds_alternative<MalformedRecord>(record)) {
    note("Riga " + std::to_string(number) + " non valida");
    invalidFile(exitcode::PackageError);
  }
  if (!trust_->allows(record)) {
    note("Ignorato: " + logLine(record));
    return;
  }
  if (const auto* file = std::get_if<FileRecord>(&record)) {
    if (!DeleteRecordedFile(file->path)) left_.add(file->path);
  } else if (const auto* folder = std::get_if<FolderRecord>(&record)) {
    replayFolder(folder->path, number);
  } else if (const auto* association = std::get_if<AssociationRecord>(&record)) {
    SetStringValue(regroot::ClassesRoot, association->extension, "", association->previousValue);
  } else if (const auto* key = std::get_if<RegistryKeyRecord>(&record)) {
    // The program's entry goes last, and stays while anything of the program does.
    if (isProgramEntry(*key))
      entryKeys_.insert(key->keyPath);
    else
      UccidiREg(regroot::LocalMachine, key->keyPath);
  }
}

void F_Uninstall::replayFolder(const std::string& path, std::uint64_t number) {
  FileSystem& files = program_.platform().fileSystem;
  // A folder that is not there has nothing to remove, and is not kept.
  const RecordedFile found = recordedFile(files, path);
  if (found != RecordedFile::Folder) note("Cartella non presente: " + path);
  if (found == RecordedFile::Gone) return;
  const std::string folder = withBackslash(comparablePath(files, path));
  const bool linked = folders_->throughLink(folder);
  if (linked) {
    left_.add(path);
    note("Cartella lasciata, raggiunta attraverso un collegamento: " + path);
  }
  if (linked || found == RecordedFile::Folder) folders_->add(folder, path, number, linked);
}

void F_Uninstall::removeCutCopies() {
  Platform& platform = program_.platform();
  // The Windows, system and fonts folders take the copies that no log names; such a copy is
  // written beside its target under the one name of this system's copies, which a kill may leave.
  std::vector<std::string> folders;
  char buffer[1024];
  for (const auto folderOf : {&System::getWindowsDirectory, &System::getSystemDirectory}) {
    const uint32_t length = (platform.system.*folderOf)(buffer, sizeof buffer);
    if (length > 0 && length < sizeof buffer) folders.emplace_back(buffer, length);
  }
  folders.push_back(
      RegistryText(platform.registry, regroot::CurrentUser, kShellFoldersKey, "Fonts"));
  for (const std::string& folder : folders)
    if (!folder.empty()) DeleteLoggedFile(withBackslash(folder) + kReplacementCopyName);
}

void F_Uninstall::finish() {
  Platform& platform = program_.platform();
  if (trust_->known()) removeCutCopies();
  // The log is taken out of the list while it is still there to be named as the list names it.
  forgetLog(platform, LogPath);
  note(outcome(failureOf([&] { platform.fileSystem.deleteFile(LogPath); }), "Log rimosso",
               "Log non rimosso", LogPath));
  removeFolders();
  for (const std::string& key : entryKeys_) UccidiREg(regroot::LocalMachine, key);
  note("Esito: disinstallazione completata");
  program_.app().msgBox(
      "Il programma è stato disinstallato correttamente. Alcuni elementi del Registro potrebbero "
      "essere rimasti nel sistema."_ansi);
}

void F_Uninstall::finishPartly() {
  Platform& platform = program_.platform();
  if (trust_->known()) removeCutCopies();
  removeFolders();
  // A log that cannot be shortened stays whole: a second run carries it out again.
  note(outcome(
      failureOf([&] { writeShortenedLog(platform, LogPath, *trust_, *folders_, entryKeys_); }),
      "Log ridotto a ciò che resta"_ansi, "Log lasciato intero", LogPath));
  for (const std::string& key : entryKeys_) note("Chiave mantenuta: HKEY_LOCAL_MACHINE\\" + key);
  note("Esito: disinstallazione incompleta, elementi non rimossi: " +
       std::to_string(left_.count()));
  constexpr int exclamation = 48;  // MB_ICONEXCLAMATION
  program_.app().msgBox(left_.message(), exclamation);
  program_.app().end(exitcode::DoneWithFailures);
}

const std::string& F_Uninstall::comparedFolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/");
  std::string folder = path.substr(0, separator == std::string::npos ? 0 : separator + 1);
  if (const auto found = comparedFolders_.find(folder); found != comparedFolders_.end())
    return found->second;
  if (comparedFolders_.size() >= kMaxComparedFolders) comparedFolders_.clear();
  std::string compared = withBackslash(comparablePath(program_.platform().fileSystem, folder));
  return comparedFolders_.emplace(std::move(folder), std::move(compared)).first->second;
}

bool F_Uninstall::DeleteRecordedFile(const std::string& path) {
  FileSystem& files = program_.platform().fileSystem;
  // A file reached through a link on the way to it is left, when it is there. A link in the
  // file's own place goes as a file does: deleting it deletes the link alone.
  if (folders_->throughLink(comparedFolderOf(path))) {
    const bool there = recordedFile(files, path) == RecordedFile::There;
    note((there ? "File lasciato, raggiunto attraverso un collegamento: " : "File non presente: ") +
         path);
    return !there;
  }
  std::string failure;
  try {
    files.deleteFile(path);
    note("File rimosso: " + path);
    return true;
  } catch (const PlatformError& error) {
    if (error.code() == winerr::FileNotFound || error.code() == winerr::PathNotFound) {
      note("File non presente: " + path);
      return true;
    }
    failure = failureText(error);
  } catch (const Error& error) {
    failure = failureText(error);
  }
  // A folder is no file to delete (its own record removes it), and a name that names nothing is
  // gone; a file that is there stays.
  const bool there = recordedFile(files, path) == RecordedFile::There;
  note(there ? outcome(failure, "", "File non rimosso", path) : "File non presente: " + path);
  return !there;
}

void F_Uninstall::removeFolders() {
  folders_->removeAll([&](const std::string& folder, const std::string& recorded) {
    note(outcome(Uccidi(folder), "Cartella rimossa", "Cartella lasciata", recorded));
  });
}

void F_Uninstall::note(const std::string& line) {
  program_.runLog().line(line);
}

void F_Uninstall::DeleteLoggedFile(const std::string& path) {
  skipStep([&] { program_.platform().fileSystem.deleteFile(path); });
}

std::string F_Uninstall::Uccidi(const std::string& path) {
  FileSystem& files = program_.platform().fileSystem;
  std::string failure = failureOf([&] { files.removeFolder(path); });
  if (failure.empty()) return failure;
  // A replacing copy that a kill cut short may be what keeps the folder: it lies there under the
  // one name such copies have, and goes before the folder is tried once more.
  if (skipStep([&] { files.deleteFile(withBackslash(path) + kReplacementCopyName); }))
    failure = failureOf([&] { files.removeFolder(path); });
  return failure;
}

void F_Uninstall::UccidiREg(RegKey root, const std::string& key) {
  const uint32_t code = program_.platform().registry.deleteKey(root, key);
  const std::string name = "HKEY_LOCAL_MACHINE\\" + key;
  note(code == winerr::FileNotFound
           ? "Chiave non presente: " + name
           : outcome(resultText(code), "Chiave rimossa", "Chiave non rimossa", name));
}

void F_Uninstall::SetStringValue(RegKey root, const std::string& key, const std::string& valueName,
                                 const std::string& value) {
  Registry& registry = program_.platform().registry;
  RegKeyHandle handle(registry);
  uint32_t code = registry.openKey(root, key, 0, regaccess::AllButDelete, handle.out());
  if (code == winerr::Success)
    code = registry.setValue(handle.get(), valueName, 0, regtype::Sz, textData(value));
  note(outcome(resultText(code), "Tipo di file ripristinato", "Tipo di file non ripristinato",
               key + " = " + value));
}

void F_Uninstall::invalidFile(int exitCode) {
  note("Esito: il log non è un file Uninstall corretto"_ansi);
  program_.app().msgBox(
      "Il file " + LogPath +
          " non risulta essere un file Uninstall corretto, oppure si è verificato "
          "un altro errore imprevisto nella disinstallazione del programma"_ansi,
      forms::msgbox::Critical);
  program_.app().end(exitCode);
}

}  // namespace vlq
