#pragma once
// Libraries from the system folder only. Windows looks for a library named without a path first in
// the program's own folder and in the current folder, where a downloaded installer's neighbours
// (a planted version.dll, say) lie; the programs import only libraries that Windows always takes
// from the system folder (see tests/e2e/ImportedLibraries.cmake), load the others through
// loadSystemLibrary, and make the system folder the only place for every load by name that a
// library of Windows does on their behalf.

#include <string>

#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

// The first thing a program does. SetDefaultDllDirectories is looked up, as Windows versions
// before 8 have it only with an update; without it the imports are still safe.
inline void loadLibrariesFromSystemFolderOnly() {
  using SetDirectories = BOOL WINAPI(DWORD);
  const auto setDirectories = reinterpret_cast<SetDirectories*>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
  if (setDirectories) setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A library of the system folder (nullptr when it cannot be loaded); it stays loaded. Where Windows
// lacks the search flag (before 8, without its update), by the file's full path.
inline HMODULE loadSystemLibrary(const wchar_t* name) {
  if (const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32))
    return module;
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

// Function of a library of the system folder, nullptr when either is missing.
template <class Function>
Function* systemFunction(const wchar_t* library, const char* name) {
  const HMODULE module = loadSystemLibrary(library);
  return module ? reinterpret_cast<Function*>(
                      reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace vlq::win32
