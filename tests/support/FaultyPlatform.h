#pragma once
// A machine that fails on demand: every call of the file system (FaultyFileSystem, an open text
// file's lines too), the registry and the shell goes to the machine's own, after the test's fault
// has looked at it. A fault throws PlatformError for the calls it picks; the file system and the
// shell pass it on, the registry returns its code as the API function would (a failed open or
// creation leaving 0 in the key). The drive list and the system's values are passed through: they
// report no failure.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Setup/install/FaultyFileSystem.h"
#include "platform/Errors.h"
#include "platform/Platform.h"

namespace vlq::test {

// The fault's form: fault(operation, name) runs before each call; operation is the method's name,
// name the path, the key or the value it acts on (a line written, for writeLine).
using Fault = FaultyFileSystem::Fault;

class FaultyRegistry : public Registry {
 public:
  FaultyRegistry(Registry& inner, Fault fault) : inner_(inner), fault_(std::move(fault)) {}

  uint32_t openKey(RegKey root, const std::string& subKey, uint32_t options, uint32_t access,
                   RegKey* key) override {
    if (const uint32_t code = failure("openKey", subKey)) return *key = 0, code;
    return inner_.openKey(root, subKey, options, access, key);
  }
  uint32_t queryValue(RegKey key, const std::string& valueName, uint32_t* type,
                      std::span<uint8_t> data, uint32_t* size) override {
    if (const uint32_t code = failure("queryValue", valueName)) return code;
    return inner_.queryValue(key, valueName, type, data, size);
  }
  uint32_t createKey(RegKey root, const std::string& subKey, uint32_t reserved,
                     const std::string& keyClass, uint32_t options, uint32_t access, RegKey* key,
                     uint32_t* disposition) override {
    if (const uint32_t code = failure("createKey", subKey)) return *key = 0, code;
    return inner_.createKey(root, subKey, reserved, keyClass, options, access, key, disposition);
  }
  uint32_t setValue(RegKey key, const std::string& valueName, uint32_t reserved, uint32_t type,
                    std::span<const uint8_t> data) override {
    if (const uint32_t code = failure("setValue", valueName)) return code;
    return inner_.setValue(key, valueName, reserved, type, data);
  }
  uint32_t enumKey(RegKey key, uint32_t index, std::string* name) override {
    if (const uint32_t code = failure("enumKey", std::to_string(index))) return code;
    return inner_.enumKey(key, index, name);
  }
  uint32_t enumValue(RegKey key, uint32_t index, std::string* name) override {
    if (const uint32_t code = failure("enumValue", std::to_string(index))) return code;
    return inner_.enumValue(key, index, name);
  }
  uint32_t deleteValue(RegKey key, const std::string& valueName) override {
    if (const uint32_t code = failure("deleteValue", valueName)) return code;
    return inner_.deleteValue(key, valueName);
  }
  uint32_t deleteKey(RegKey root, const std::string& subKey) override {
    if (const uint32_t code = failure("deleteKey", subKey)) return code;
    return inner_.deleteKey(root, subKey);
  }
  uint32_t closeKey(RegKey key) override {
    if (const uint32_t code = failure("closeKey", std::to_string(key))) return code;
    return inner_.closeKey(key);
  }

 private:
  uint32_t failure(const std::string& operation, const std::string& name) {
    try {
      fault_(operation, name);
      return 0;
    } catch (const PlatformError& error) {
      return error.code();
    }
  }

  Registry& inner_;
  Fault fault_;
};

class FaultyShell : public Shell {
 public:
  FaultyShell(Shell& inner, Fault fault) : inner_(inner), fault_(std::move(fault)) {}

  void createShortcut(const std::string& linkFolder, const std::string& name,
                      const std::string& target, const std::string& arguments) override {
    fault_("createShortcut", linkFolder + "\\" + name);
    inner_.createShortcut(linkFolder, name, target, arguments);
  }
  void openDocument(const std::string& target) override {
    fault_("openDocument", target);
    inner_.openDocument(target);
  }
  void restartWindows() override { inner_.restartWindows(); }
  std::string shortcutTarget(const std::string& link) override {
    fault_("shortcutTarget", link);
    return inner_.shortcutTarget(link);
  }

 private:
  Shell& inner_;
  Fault fault_;
};

// A machine's platform with one fault over its file system, registry and shell.
class FaultyPlatform {
 public:
  FaultyPlatform(Platform& inner, Fault fault)
      : files_(inner.fileSystem, fault),
        registry_(inner.registry, fault),
        shell_(inner.shell, fault),
        platform_{registry_, files_, inner.system, shell_} {}
  FaultyPlatform(const FaultyPlatform&) = delete;
  FaultyPlatform& operator=(const FaultyPlatform&) = delete;

  Platform& platform() { return platform_; }

 private:
  FaultyFileSystem files_;
  FaultyRegistry registry_;
  FaultyShell shell_;
  Platform platform_;
};

// The error Windows gives when an operation fails for want of room or of rights: a full disk for
// what writes to a drive, access denied for the rest (the registry's calls included).
inline uint32_t windowsErrorOf(const std::string& operation) {
  constexpr uint32_t diskFull = 112;  // ERROR_DISK_FULL
  for (const char* writes : {"createFolder", "copyFile", "createTextFile", "writeLine",
                             "setAttributes", "createShortcut"})
    if (operation == writes) return diskFull;
  return 5;  // ERROR_ACCESS_DENIED
}

// A fault that counts the calls of the operations it is given (all, when none are) made while
// armed() holds (always, when it is empty) and fails the n-th of them (counting from 1; 0 fails
// none) with windowsErrorOf's error; the call it failed is kept for the test's messages.
class NthCallFault {
 public:
  NthCallFault(long failAt, std::vector<std::string> operations = {},
               std::function<bool()> armed = {})
      : failAt_(failAt), operations_(std::move(operations)), armed_(std::move(armed)) {}

  long calls() const { return calls_; }
  const std::string& failed() const { return failed_; }

  Fault fault() {
    return [this](const std::string& operation, const std::string& name) {
      const bool counted = operations_.empty() || std::find(operations_.begin(), operations_.end(),
                                                            operation) != operations_.end();
      if (!counted || (armed_ && !armed_()) || ++calls_ != failAt_) return;
      failed_ = operation + " " + name;
      throw PlatformError(windowsErrorOf(operation), "injected failure of " + failed_);
    };
  }

 private:
  long failAt_;
  std::vector<std::string> operations_;
  std::function<bool()> armed_;
  long calls_ = 0;
  std::string failed_;
};

}  // namespace vlq::test
