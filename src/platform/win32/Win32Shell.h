#pragma once
// The shell on the real API: shortcuts through the shell's IShellLinkA and IPersistFile in the
// folder that SHGetFolderPathA gives for the Programs menu, ShellExecuteA for documents and
// addresses, ExitWindowsEx for the restart.

#include "platform/Shell.h"

namespace vlq::win32 {

class Win32Shell : public Shell {
 public:
  void createShortcut(const std::string& linkFolder, const std::string& name,
                      const std::string& target, const std::string& arguments) override;
  void openDocument(const std::string& target) override;
  void restartWindows() override;
  std::string shortcutTarget(const std::string& link) override;
};

}  // namespace vlq::win32
