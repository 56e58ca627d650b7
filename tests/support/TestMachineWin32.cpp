// The Windows build's test machine: the real machine (Wine's), with a scratch folder under the
// temporary folder, a scratch key and a scratch name in the start menu's Programs folder, all of
// them removed when the test ends. Shortcuts are read back through the shell's IShellLinkA.

#include <atomic>
#include <string>

#include "platform/Errors.h"
#include "platform/win32/ComHandles.h"
#include "platform/win32/FindHandle.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"
#include "support/TestMachine.h"
// After windows.h:
#include <shlobj.h>

namespace vlq::test {

namespace {

// A name no other test of this or another process uses: the process id and a counter.
std::string uniqueName() {
  static std::atomic<unsigned> counter{0};
  return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}

std::string tempFolder() {
  char buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length > sizeof buffer) return "C:\\";
  return std::string(buffer, length);
}

// Deletes a folder and everything in it, read-only entries included (folder ends in '\').
void removeTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  {
    const win32::FindHandle search(FindFirstFileA((folder + "*").c_str(), &data));
    while (search.valid()) {
      const std::string name = data.cFileName;
      const std::string path = folder + name;
      if (name != "." && name != "..") {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          removeTree(path + "\\");
        else
          DeleteFileA(path.c_str());
      }
      if (!FindNextFileA(search.get(), &data)) break;
    }
  }
  SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryA(folder.c_str());
}

// The start menu's Programs folder; empty when the shell names none.
std::string programsFolder() {
  char buffer[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, buffer)))
    return {};
  return buffer;
}

void check(HRESULT result, const char* what, const std::string& path) {
  if (FAILED(result)) throw Error(std::string(what) + " fails for " + path);
}

ShortcutContent readLink(const std::string& path) {
  const win32::ComInitialization com;
  win32::ComPtr<IShellLinkA> link;
  check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                         reinterpret_cast<void**>(link.put())),
        "CoCreateInstance(ShellLink)", path);
  win32::ComPtr<IPersistFile> file;
  check(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.put())),
        "QueryInterface(IPersistFile)", path);
  wchar_t widePath[MAX_PATH] = {};
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH))
    throw Error("no UTF-16 path for " + path);
  check(file->Load(widePath, STGM_READ), "IPersistFile::Load", path);

  constexpr int kTextSize = 1024;  // INFOTIPSIZE, the longest arguments of an ANSI link
  char text[kTextSize] = {};
  ShortcutContent content;
  check(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH), "IShellLinkA::GetPath", path);
  content.target = text;
  check(link->GetArguments(text, kTextSize), "IShellLinkA::GetArguments", path);
  content.arguments = text;
  check(link->GetWorkingDirectory(text, MAX_PATH), "IShellLinkA::GetWorkingDirectory", path);
  content.workingFolder = text;
  int icon = 0;
  check(link->GetIconLocation(text, MAX_PATH, &icon), "IShellLinkA::GetIconLocation", path);
  content.iconLocation = text;
  return content;
}

class Win32TestMachine : public TestMachine {
 public:
  Win32TestMachine()
      : scratchFolder_(tempFolder() + "VLQTest-" + uniqueName() + "\\"),
        scratchKey_("Software\\VLQTest\\" + uniqueName()),
        scratchGroup_("VLQTest-" + uniqueName()) {
    CreateDirectoryA(scratchFolder_.c_str(), nullptr);
  }
  ~Win32TestMachine() override {
    removeTree(scratchFolder_);
    if (const std::string programs = programsFolder(); !programs.empty()) {
      const std::string inPrograms = programs + "\\" + scratchGroup_;
      removeTree(inPrograms + "\\");
      SetFileAttributesA((inPrograms + ".lnk").c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((inPrograms + ".lnk").c_str());
    }
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                            HKEY_CURRENT_CONFIG}) {
      RegDeleteTreeA(root, scratchKey_.c_str());
      RegDeleteKeyA(root, scratchKey_.c_str());
    }
  }

  Platform& platform() override { return machine_.platform(); }
  std::string scratchFolder() override { return scratchFolder_; }
  std::string scratchKey() override { return scratchKey_; }
  std::string scratchGroup() override { return scratchGroup_; }
  std::string programFile() override {
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) throw Error("the test program has no path");
    return std::string(path, length);
  }
  ShortcutContent readShortcut(const std::string& path) override { return readLink(path); }

 private:
  win32::Win32Platform machine_;
  std::string scratchFolder_;
  std::string scratchKey_;
  std::string scratchGroup_;
};

}  // namespace

std::unique_ptr<TestMachine> newTestMachine() {
  return std::make_unique<Win32TestMachine>();
}

}  // namespace vlq::test
