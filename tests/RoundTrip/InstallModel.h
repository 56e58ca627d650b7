#pragma once
// The round trip's expectation: what an install run and then the uninstaller do to a machine,
// worked out by the rules of each stage from the package and the user's choices, and done on a
// twin of the machine under test. The twin's snapshots give the difference that the tested machine
// must show; nothing is taken from the programs' runs.
//
// The model knows the layout of a fresh machine (the Windows, system and fonts folders, the
// Programs folder and the special folders) and proposes the program folder c:\Programmi\ followed
// by DefaultFolderName. It covers packages whose records all name known destination and location
// codes, and shortcut targets that the file list holds; for anything else it throws.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Package/PackageField.h"
#include "platform/Platform.h"

namespace vlq::test {

// The files of a package by name: setup.in1, Setup.f, "file 0.setup", Setup.l, setup.es, ...
using PackageFileMap = std::map<std::string, std::string>;

// The answers for one existing target: the overwrite dialog's button (0 overwrite, 1 overwrite
// all, 2 keep the file) and the answer to the uninstall question that follows it.
struct OverwriteAnswer {
  int button = 0;
  bool uninstall = false;
};

// What the user does in one run of setup besides walking the wizard forward.
struct InstallChoices {
  std::optional<std::string> group = {};   // typed over the proposed start-menu group
  int installType = -1;                    // the option Op_Tipo clicked; -1 for none
  bool noExtensions = false;               // Ch_NoEstensioni checked
  std::vector<std::string> declined = {};  // extensions set to "NON Associare"
  // Asked for each existing target that the run shows the dialog or the question for, in the
  // run's order; the button counts only where the dialog is shown.
  std::function<OverwriteAnswer(const std::string& target)> overwrite = {};
};

// The destination rule on the fresh machine: the folder that a FileDestination names under the
// program folder's drive and folders, and whether a new file copied there is logged. Throws for a
// code that the rule does not know.
struct Destination {
  std::string folder;
  bool logged = false;
};
Destination destinationOf(const std::string& fileDestination, const std::string& programFolder);

// The fields of setup.in1 that the walk and the run read.
struct ModelSettings {
  std::string programName, programVersion, folderName, groupName;
  int fileCount = 0, registryEntryCount = 0, shortcutCount = 0, installTypeCount = 0,
      extensionCount = 0;
  bool offerRestart = false;
  bool showDescription = false, showContract = false;
};

class InstallModel {
 public:
  InstallModel(Platform& machine, PackageFileMap package, std::string packageDir);

  const ModelSettings& settings() const { return settings_; }
  // The proposed program folder, ending in a backslash, and the log in it.
  std::string programFolder() const;
  std::string logPath() const;

  // One install run with these choices, done on the machine. Returns the script lines that answer
  // the overwrite dialogs and uninstall questions the run shows, in order.
  std::string install(const InstallChoices& choices);
  // The records of the last run's log.
  const std::vector<std::string>& log() const { return log_; }
  // Whether the last run could not copy a file: it then ends with DoneWithFailures.
  bool incomplete() const { return incomplete_; }
  // The uninstaller's replay of the last run's log, its confirmation answered Yes.
  void uninstall();

 private:
  struct FileRecord {
    PackageField number;
    std::string name, destination;
    PackageField kind;
  };
  class Run;

  const std::string& packageFile(const std::string& name) const;
  std::string targetOf(const FileRecord& record) const;
  const FileRecord* fileRecord(const PackageField& number) const;

  Platform& machine_;
  PackageFileMap package_;
  std::string packageDir_;
  ModelSettings settings_;
  std::vector<FileRecord> fileList_;
  std::vector<std::string> log_;
  bool incomplete_ = false;
};

}  // namespace vlq::test
