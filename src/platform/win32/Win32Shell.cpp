#include "platform/win32/Win32Shell.h"

#include <vector>

#include "platform/Errors.h"
#include "platform/UniqueHandle.h"
#include "platform/win32/ComHandles.h"
#include "platform/win32/LastError.h"
#include "platform/win32/WindowsApi.h"
//
#include <shellapi.h>
#include <shlobj.h>

namespace vlq::win32 {

namespace {

// The shell's link class, named here rather than taken from the uuid library, whose one object of
// every interface's number would bring them all into the program; the interfaces' numbers come
// from their declarations (__uuidof).
constexpr CLSID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// A process's access token, closed with CloseHandle.
using TokenHandle = UniqueHandle<HANDLE, CloseHandle, nullptr>;

// A failed HRESULT as a PlatformError: the Windows error number it carries, or the HRESULT itself.
void check(HRESULT result, const char* operation, const std::string& path) {
  if (SUCCEEDED(result)) return;
  const auto code = HRESULT_FACILITY(result) == FACILITY_WIN32
                        ? static_cast<uint32_t>(HRESULT_CODE(result))
                        : static_cast<uint32_t>(result);
  throw PlatformError(code,
                      std::string(operation) + " " + path + ": error " + std::to_string(code));
}

std::string programsFolder() {
  char buffer[MAX_PATH] = {};
  check(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, buffer),
        "SHGetFolderPathA", "Programs");
  return buffer;
}

// The absolute path without "." and ".." levels (never above the drive's root) or doubled
// backslashes.
std::string fullPath(const std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) throwLastError("GetFullPathNameA", path);
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length);
  }
}

// Creates every missing level of an absolute folder path, below its drive's root.
void createFolderLevels(const std::string& folder) {
  for (std::size_t end = folder.find('\\', 3);; end = folder.find('\\', end + 1)) {
    const std::string level = folder.substr(0, end);
    if (level.size() > 3 && GetFileAttributesA(level.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryA(level.c_str(), nullptr))
      throwLastError("CreateDirectoryA", level);
    if (end == std::string::npos) return;
  }
}

std::wstring wideText(const std::string& text) {
  const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (length == 0) throwLastError("MultiByteToWideChar", text);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length) == 0)
    throwLastError("MultiByteToWideChar", text);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

}  // namespace

void Win32Shell::createShortcut(const std::string& linkFolder, const std::string& name,
                                const std::string& target, const std::string& arguments) {
  std::string folder = fullPath(programsFolder() + "\\" + linkFolder);
  if (folder.back() == '\\') folder.pop_back();
  createFolderLevels(folder);
  const std::string file = folder + "\\" + name + ".lnk";

  // The shell's link object needs COM on this thread, whether or not a window host set it up.
  const ComInitialization com;
  ComPtr<IShellLinkA> link;
  check(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkA),
                         reinterpret_cast<void**>(link.put())),
        "CoCreateInstance(ShellLink) for", file);
  check(link->SetPath(target.c_str()), "IShellLinkA::SetPath", target);
  check(link->SetArguments(arguments.c_str()), "IShellLinkA::SetArguments", arguments);
  const std::string workingFolder = shortcut::workingFolder(target);
  check(link->SetWorkingDirectory(workingFolder.c_str()), "IShellLinkA::SetWorkingDirectory",
        workingFolder);
  if (shortcut::isProgram(target))
    check(link->SetIconLocation(target.c_str(), 0), "IShellLinkA::SetIconLocation", target);
  ComPtr<IPersistFile> persist;
  check(link->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(persist.put())),
        "IShellLinkA::QueryInterface(IPersistFile) for", file);
  // A link that could not be saved whole leaves no file.
  const HRESULT saved = persist->Save(wideText(file).c_str(), TRUE);
  if (FAILED(saved)) DeleteFileA(file.c_str());
  check(saved, "IPersistFile::Save", file);
}

std::string Win32Shell::shortcutTarget(const std::string& link) {
  const ComInitialization com;
  ComPtr<IShellLinkA> shellLink;
  check(CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkA),
                         reinterpret_cast<void**>(shellLink.put())),
        "CoCreateInstance(ShellLink) for", link);
  ComPtr<IPersistFile> persist;
  check(shellLink->QueryInterface(__uuidof(IPersistFile), reinterpret_cast<void**>(persist.put())),
        "IShellLinkA::QueryInterface(IPersistFile) for", link);
  check(persist->Load(wideText(link).c_str(), STGM_READ), "IPersistFile::Load", link);
  // The longest path a link holds; SLGP_RAWPATH gives it as stored, environment strings and all.
  std::vector<char> target(32768);
  check(shellLink->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH),
        "IShellLinkA::GetPath", link);
  return target.data();
}

void Win32Shell::openDocument(const std::string& target) {
  // The open verb hands the target to the program registered for it; no command interpreter sees
  // it.
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32)
    throw PlatformError(static_cast<uint32_t>(result), "the shell cannot open " + target);
}

void Win32Shell::restartWindows() {
  // A restart needs the shutdown privilege, which a process holds but has not enabled.
  TokenHandle token;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put())) {
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
      AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  }
  ExitWindowsEx(EWX_REBOOT, 0);
}

}  // namespace vlq::win32
