#pragma once
// The machine a test runs against: a fresh sandbox machine in the native build, the real (Wine)
// machine in the Windows build. Tests that use only this header run unchanged on both backends.

#include <memory>
#include <string>

#include "platform/Platform.h"

namespace vlq::test {

class TestMachine {
 public:
  virtual ~TestMachine() = default;
  virtual Platform& platform() = 0;
  // An empty folder of this test's own, as a Windows path ending in a backslash.
  virtual std::string scratchFolder() = 0;
  // A key path of this test's own (no leading or trailing backslash) that does not exist yet; the
  // test may create it and keys below it under any root.
  virtual std::string scratchKey() = 0;
};

std::unique_ptr<TestMachine> newTestMachine();

}  // namespace vlq::test
