#include "platform/win32/Win32System.h"

#include <vector>

#include "platform/win32/LastError.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

uint32_t Win32System::getWindowsDirectory(char* buffer, uint32_t size) {
  return GetWindowsDirectoryA(buffer, size);
}

uint32_t Win32System::getSystemDirectory(char* buffer, uint32_t size) {
  return GetSystemDirectoryA(buffer, size);
}

std::string Win32System::programFolder() {
  // GetModuleFileNameA fills the whole buffer when the path is cut short: grow until it fits.
  std::vector<char> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) throwLastError("GetModuleFileNameA", "");
    if (length < buffer.size()) break;
    buffer.resize(buffer.size() * 2);
  }
  std::string folder(buffer.data(), length);
  folder.erase(folder.find_last_of('\\') + 1);
  // "C:\" keeps its backslash; any deeper folder loses it.
  if (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace vlq::win32
