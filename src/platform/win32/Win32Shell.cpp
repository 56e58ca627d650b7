#include "platform/win32/Win32Shell.h"

#include "platform/Errors.h"
#include "platform/win32/WindowsApi.h"
//
#include <shellapi.h>

namespace vlq::win32 {

void Win32Shell::openDocument(const std::string& target) {
  // The open verb hands the target to the program registered for it; no command interpreter sees
  // it.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_HIDE));
  if (result <= 32)
    throw PlatformError(static_cast<uint32_t>(result), "the shell cannot open " + target);
}

void Win32Shell::restartWindows() {
  // A restart needs the shutdown privilege, which a process holds but has not enabled.
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
  }
  ExitWindowsEx(EWX_REBOOT, 0);
}

}  // namespace vlq::win32
