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

namespace vlq {

F_Uninstall::F_Uninstall(UninstallProgram& program)
    : Form(program.app(), "F_Uninstall"), program_(program) {
  setCaption("Form1");
  onLoad = [this] { Form_Load(); };
}

void F_Uninstall::Form_Load() {
  const std::string& commandLine = program_.commandLine();
  forms::Application& app = program_.app();
  if (commandLine.empty()) {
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
  if (!opened) invalidFile(exitcode::PackageError);
  // A log that speaks for no install of this machine gets no further than this.
  trust_ = LogTrust::of(program_.platform(), LogPath);
  if (!trust_) invalidFile(exitcode::PackageError);
  RunUninstall();
  app.end();
}

void F_Uninstall::RunUninstall() {
  forms::Application& app = program_.app();
  const int answer = app.msgBox("Siete sicuri di volere disintallare il programma selezionato?",
                                forms::msgbox::Question | forms::msgbox::YesNo,
                                "Disinstallazione in corso..." + LogPath);
  if (answer != forms::msgbox::AnswerYes) app.end(exitcode::UserQuit);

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
      [&] { invalidFile(exitcode::MachineFailure); });
  log_.reset();  // the log is closed
  if (!left_.empty()) finishPartly();
  finish();
}

void F_Uninstall::replay(const LogRecord& record, std::uint64_t number) {
  // A malformed line ends the replay, whatever the log may do.
  if (std::holds_alternative<MalformedRecord>(record)) invalidFile(exitcode::PackageError);
  if (!trust_->allows(record)) return;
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
  if (found == RecordedFile::Gone) return;
  const std::string folder = withBackslash(comparablePath(files, path));
  const bool linked = folders_->throughLink(folder);
  if (linked) left_.add(path);
  if (linked || found == RecordedFile::Folder) folders_->add(folder, number, linked);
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
  DeleteLoggedFile(LogPath);
  folders_->removeAll([&](const std::string& folder) { Uccidi(folder); });
  for (const std::string& key : entryKeys_) UccidiREg(regroot::LocalMachine, key);
  program_.app().msgBox(
      "Il programma è stato disinstallato correttamente. Alcuni elementi del Registro potrebbero "
      "essere rimasti nel sistema."_ansi);
}

void F_Uninstall::finishPartly() {
  Platform& platform = program_.platform();
  if (trust_->known()) removeCutCopies();
  folders_->removeAll([&](const std::string& folder) { Uccidi(folder); });
  // A log that cannot be shortened stays whole: a second run carries it out again.
  skipStep([&] { writeShortenedLog(platform, LogPath, *trust_, *folders_, entryKeys_); });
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
  if (folders_->throughLink(comparedFolderOf(path)))
    return recordedFile(files, path) != RecordedFile::There;
  try {
    files.deleteFile(path);
    return true;
  } catch (const PlatformError& error) {
    if (error.code() == winerr::FileNotFound || error.code() == winerr::PathNotFound) return true;
  } catch (const Error&) {
  }
  // A folder is no file to delete (its own record removes it), and a name that names nothing is
  // gone; a file that is there stays.
  return recordedFile(files, path) != RecordedFile::There;
}

void F_Uninstall::DeleteLoggedFile(const std::string& path) {
  skipStep([&] { program_.platform().fileSystem.deleteFile(path); });
}

void F_Uninstall::Uccidi(const std::string& path) {
  FileSystem& files = program_.platform().fileSystem;
  if (skipStep([&] { files.removeFolder(path); })) return;
  // A replacing copy that a kill cut short may be what keeps the folder: it lies there under the
  // one name such copies have, and goes before the folder is tried once more.
  if (skipStep([&] { files.deleteFile(withBackslash(path) + kReplacementCopyName); }))
    skipStep([&] { files.removeFolder(path); });
}

void F_Uninstall::UccidiREg(RegKey root, const std::string& key) {
  program_.platform().registry.deleteKey(root, key);
}

void F_Uninstall::SetStringValue(RegKey root, const std::string& key, const std::string& valueName,
                                 const std::string& value) {
  Registry& registry = program_.platform().registry;
  RegKeyHandle handle(registry);
  if (registry.openKey(root, key, 0, regaccess::AllButDelete, handle.out()) != 0) return;
  registry.setValue(handle.get(), valueName, 0, regtype::Sz, textData(value));
}

void F_Uninstall::invalidFile(int exitCode) {
  program_.app().msgBox(
      "Il file " + LogPath +
          " non risulta essere un file Uninstall corretto, oppure si è verificato "
          "un altro errore imprevisto nella disinstallazione del programma"_ansi,
      forms::msgbox::Critical);
  program_.app().end(exitCode);
}

}  // namespace vlq
