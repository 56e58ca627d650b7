#pragma once
// Why an uninstall leaves a change of its install on the machine: whether the install's uninstall
// log names it, and if not, which kind of change the install never logs. The changes are taken to
// be those of one install (and its uninstall): the machine's snapshot before it compared with the
// machine now. The install writes only these, each kind found here by its rule:
//
//   - what its log names: the files ("f") and folders ("d") it made, the key under
//     HKEY_LOCAL_MACHINE it made for the system's list of programs (with the keys and values below
//     it), the default value of each extension that had a file type before ("extension/type");
//   - the uninstaller's copy in the Windows folder, the file type of uninstall logs (the log's
//     extension and the type it names) and the key that lists the machine's uninstall logs (with
//     the keys made on the way to it), shared by every installed program;
//   - the files it copies into the Windows, system or fonts folder itself, with no sub-path;
//   - the values of the package's setup.r, with their keys and the keys made on the way to them;
//   - the keys made on the way to the logged key;
//   - the folders of a logged shortcut that the shell made with it (the start-menu group of the
//     uninstall shortcut, when no shortcut of the package's list made and logged its levels);
//   - for each extension chosen, the extension's key and default value under HKEY_CLASSES_ROOT
//     (logged only when it named a type before) and the file type it names, a key of
//     HKEY_CLASSES_ROOT whose name has no leading dot.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/UninstallLogRecord.h"

namespace vlq::sandbox {
class MachineSnapshot;
class SandboxMachine;
}  // namespace vlq::sandbox

namespace vlq::pack {

// The rule a change stands by after the uninstall: the log names it (the uninstall should have
// undone it), nothing names it, or one of the kinds of change above that stay by the installer's
// rules.
enum class ChangeRule {
  NamedByLog,
  NotNamed,
  PutBack,            // an extension's default value, which the log puts back
  SharedUninstaller,  // the uninstaller's copy in the Windows folder
  UnloggedCopy,       // a file copied into the Windows, system or fonts folder itself
  SetupValue,         // a value of setup.r
  SetupKey,           // a key of setup.r, or one made on the way to it
  KeyOnTheWay,        // a key made on the way to the logged key
  ShortcutFolder,     // a folder the shell made with a logged shortcut
  KnownLogsList,      // the key listing the machine's uninstall logs
  LogFileType,        // the file type of uninstall logs
  NewExtension,       // an extension's key that had no file type before
  AssociationType,    // a file type an association wrote
};

// Whether the rule keeps the change after the uninstall: a kind of change the install never logs,
// or an extension's file type that the log puts back (the type it named before the record that
// logged it, which an earlier record of the same install may have written). A leftover named by
// the log, or by nothing, is one the uninstall should have undone.
bool keptByRule(ChangeRule rule);

// The rule as a line of a report ("named by the log", "not named by the log: KIND").
std::string ruleText(ChangeRule rule);

class ChangeReasons {
 public:
  // log: the bytes of the install's uninstall log; setupR: the bytes of the package's setup.r,
  // when known. The machine gives the Windows, system and fonts folders and the type that the
  // log's extension names.
  ChangeReasons(sandbox::SandboxMachine& machine, std::string_view log,
                const std::optional<std::string>& setupR);

  // The rule of the change of an entry of MachineSnapshot ("file C:\...", "key HKEY_...\K",
  // "value HKEY_...\K\"name"", UTF-8).
  ChangeRule ruleFor(const std::string& entry) const;

 private:
  ChangeRule fileRule(const std::string& path, bool folder) const;
  ChangeRule keyRule(const std::string& key, const std::string* valueName) const;

  std::vector<LogRecord> log_;
  std::string windowsFolder_, systemFolder_, fontsFolder_;
  std::string logExtension_, logType_;
  // The keys and values of setup.r as the snapshot names them: "HKEY_...\K" and "HKEY_...\K\"n"".
  std::vector<std::string> setupKeys_, setupValues_;
};

// The entry that a line of compareSnapshots is about: "+ name  state", "- name  state" (the
// blanks and state left out when the state is empty) or "~ name  before -> after", the name found
// where the rest is the entry's state.
std::string changedEntry(const std::string& change, const sandbox::MachineSnapshot& before,
                         const sandbox::MachineSnapshot& after);

}  // namespace vlq::pack
