#pragma once
// The shell on the real API: ShellExecuteA for documents and addresses, ExitWindowsEx for the
// restart.

#include "platform/Shell.h"

namespace vlq::win32 {

class Win32Shell : public Shell {
 public:
  void openDocument(const std::string& target) override;
  void restartWindows() override;
};

}  // namespace vlq::win32
