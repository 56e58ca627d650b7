// A library planted beside a downloaded installer: when any program loads it, it leaves a file
// named after itself with ".loaded" added, beside itself. It stands in for the common controls
// (their one function that the programs used to import), so that a program that takes it runs on
// and the mark tells.

#include "platform/win32/WindowsApi.h"

extern "C" __declspec(dllexport) BOOL WINAPI InitCommonControlsEx(const void*) {
  return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH + 8];
  const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return TRUE;
  lstrcpyA(path + length, ".loaded");
  const HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  return TRUE;
}
