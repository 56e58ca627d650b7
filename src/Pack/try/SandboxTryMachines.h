#pragma once
// The rounds' machines of vlq-pack try for a package with the native setup: sandbox machines, the
// package's setup run on them and the native zapura for the machine's Zapura.exe.

#include <filesystem>

#include "Pack/try/TryMachine.h"

namespace vlq::pack {

class SandboxTryMachines : public TryMachines {
 public:
  explicit SandboxTryMachines(std::filesystem::path zapura) : zapura_(std::move(zapura)) {}
  std::unique_ptr<TryMachine> make(const std::filesystem::path& folder,
                                   const std::filesystem::path& package) override;

 private:
  std::filesystem::path zapura_;
};

}  // namespace vlq::pack
