#pragma once
// The machine a test runs against: a fresh sandbox machine in the native build, the real (Wine)
// machine in the Windows build. Tests that use only this header run unchanged on both backends.

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace vlq::test {

// What a shortcut file holds, read back as the machine's shell reads it; code-page text.
struct ShortcutContent {
  std::string target;
  std::string arguments;
  std::string workingFolder;
  std::string iconLocation;  // empty when the link has no icon of its own
};

class TestMachine {
 public:
  virtual ~TestMachine() = default;
  virtual Platform& platform() = 0;
  // An empty folder of this test's own, as a Windows path ending in a backslash.
  virtual std::string scratchFolder() = 0;
  // A key path of this test's own (no leading or trailing backslash) that does not exist yet; the
  // test may create it and keys below it under any root.
  virtual std::string scratchKey() = 0;
  // A name of this test's own that nothing in the start menu's Programs folder has yet; the test
  // may make a folder and a link (name + ".lnk") of that name there.
  virtual std::string scratchGroup() = 0;
  // The file of the running program (the test), as a Windows path.
  virtual std::string programFile() = 0;
  // The shortcut file at a Windows path. Throws vlq::Error when it cannot be read as one.
  virtual ShortcutContent readShortcut(const std::string& path) = 0;
};

std::unique_ptr<TestMachine> newTestMachine();

}  // namespace vlq::test
