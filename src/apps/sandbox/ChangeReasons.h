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

namespace vlq::native {

class ChangeReasons {
 public:
  // log: the bytes of the install's uninstall log; setupR: the bytes of the package's setup.r,
  // when known. The machine gives the Windows, system and fonts folders and the type that the
  // log's extension names.
  ChangeReasons(sandbox::SandboxMachine& machine, std::string_view log,
                const std::optional<std::string>& setupR);

  // The reason for the change of an entry of MachineSnapshot ("file C:\...", "key HKEY_...\K",
  // "value HKEY_...\K\"name"", UTF-8), one line.
  std::string reasonFor(const std::string& entry) const;

 private:
  std::string fileReason(const std::string& path, bool folder) const;
  std::string keyReason(const std::string& key, const std::string* valueName) const;

  std::vector<LogRecord> log_;
  std::string windowsFolder_, systemFolder_, fontsFolder_;
  std::string logExtension_, logType_;
  // The keys and values of setup.r as the snapshot names them: "HKEY_...\K" and "HKEY_...\K\"n"".
  std::vector<std::string> setupKeys_, setupValues_;
};

// Whether a reason of reasonFor names a rule that keeps the change after the uninstall: a kind of
// change the install never logs, or an extension's file type that the log puts back (the type it
// named before the record that logged it, which an earlier record of the same install may have
// written). A leftover with any other reason is one the uninstall should have undone.
bool keptByRule(const std::string& reason);

// The entry that a line of compareSnapshots is about: "+ name  state", "- name  state" (the
// blanks and state left out when the state is empty) or "~ name  before -> after", the name found
// where the rest is the entry's state.
std::string changedEntry(const std::string& change, const sandbox::MachineSnapshot& before,
                         const sandbox::MachineSnapshot& after);

}  // namespace vlq::native
