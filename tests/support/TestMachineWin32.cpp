// The Windows build's test machine: the real machine (Wine's), with a scratch folder under the
// temporary folder and a scratch key, both of them removed when the test ends.

#include <atomic>
#include <string>

#include "platform/win32/FindHandle.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"
#include "support/TestMachine.h"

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

class Win32TestMachine : public TestMachine {
 public:
  Win32TestMachine()
      : scratchFolder_(tempFolder() + "VLQTest-" + uniqueName() + "\\"),
        scratchKey_("Software\\VLQTest\\" + uniqueName()) {
    CreateDirectoryA(scratchFolder_.c_str(), nullptr);
  }
  ~Win32TestMachine() override {
    removeTree(scratchFolder_);
    for (const HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                            HKEY_CURRENT_CONFIG}) {
      RegDeleteTreeA(root, scratchKey_.c_str());
      RegDeleteKeyA(root, scratchKey_.c_str());
    }
  }

  Platform& platform() override { return machine_.platform(); }
  std::string scratchFolder() override { return scratchFolder_; }
  std::string scratchKey() override { return scratchKey_; }

 private:
  win32::Win32Platform machine_;
  std::string scratchFolder_;
  std::string scratchKey_;
};

}  // namespace

std::unique_ptr<TestMachine> newTestMachine() {
  return std::make_unique<Win32TestMachine>();
}

}  // namespace vlq::test
