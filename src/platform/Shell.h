#pragma once
// The shell: opening a document or an address with the program registered for it, and the restart
// of Windows. Nothing is ever run through a command interpreter.

#include <string>

namespace vlq {

class Shell {
 public:
  virtual ~Shell() = default;
  // ShellExecuteA with the open verb and a hidden window; not waited for. Throws when the shell
  // refuses.
  virtual void openDocument(const std::string& target) = 0;
  // ExitWindowsEx(EWX_REBOOT, 0); the result is not examined.
  virtual void restartWindows() = 0;
  // TEMP
  virtual void createShortcut(const std::string&, const std::string&, const std::string&, const std::string&) {}
};

}  // namespace vlq
