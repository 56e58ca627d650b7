#pragma once
// The machine the wizard's tests run setup on: a fresh sandbox machine (an Italian Windows
// layout) with a package folder that setup runs from, and what the tests need to look into it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vlq::sandbox {
class SandboxMachine;
}

namespace vlq::test {

// The arguments of one Shell::createShortcut call.
struct ShortcutRequest {
  std::string folder, name, target, arguments;
  friend bool operator==(const ShortcutRequest&, const ShortcutRequest&) = default;
};

class WizardMachine {
 public:
  virtual ~WizardMachine() = default;
  virtual Platform& platform() = 0;
  // The sandbox machine itself, for what only it offers (snapshots of the whole machine).
  virtual sandbox::SandboxMachine& sandboxMachine() = 0;

  // The folder of the running program, as System::programFolder gives it.
  virtual void setProgramFolder(const std::string& windowsFolder) = 0;
  // Writes a file byte for byte, creating the folders along its path.
  virtual void writeFile(const std::string& windowsPath, const std::string& bytes) = 0;
  // Creates a folder with the folders along its path, and gives it these attributes besides the
  // directory bit.
  virtual void makeFolder(const std::string& windowsPath, uint32_t attributes = 0) = 0;

  // Every file of the machine (its drives, its settings and its registry) with its bytes, as
  // one text: equal snapshots mean a machine unchanged byte for byte.
  virtual std::string snapshot() = 0;

  // The targets handed to the shell's open verb, in order.
  virtual std::vector<std::string> openedDocuments() = 0;
  // The shortcuts asked of the shell, in order (each is also made on the machine).
  virtual std::vector<ShortcutRequest> shortcutsMade() = 0;
  // Makes the shell refuse every target it is to open.
  virtual void setShellRefuses(bool refuses) = 0;
  // How many restarts of Windows were asked for.
  virtual int restartsRequested() = 0;
};

std::unique_ptr<WizardMachine> newWizardMachine();

}  // namespace vlq::test
