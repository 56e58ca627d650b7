#pragma once
// The sandbox's shell runs nothing. Shortcuts are real link files (ShellLinkFile.h) written into
// the machine's folders by its file system's rules; each document opened and each restart
// requested is recorded, one line each, in the machine's shell.log (UTF-8), where tests and
// package authors read them.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "platform/Shell.h"

namespace vlq::sandbox {

class SandboxFileSystem;

class SandboxShell : public Shell {
 public:
  static constexpr const char* kLogFile = "shell.log";

  // The Programs folder is the current user's Shell Folders value "Programs" in registry.
  SandboxShell(std::filesystem::path logFile, Registry& registry, SandboxFileSystem& fileSystem)
      : logFile_(std::move(logFile)), registry_(registry), fileSystem_(fileSystem) {}

  void createShortcut(const std::string& linkFolder, const std::string& name,
                      const std::string& target, const std::string& arguments) override;
  // Lines "open <target>".
  void openDocument(const std::string& target) override;
  // The line "restart".
  void restartWindows() override;
  // The LocalBasePath of the link file, read by the machine's file system.
  std::string shortcutTarget(const std::string& link) override;

  // The lines recorded so far, in code-page text.
  std::vector<std::string> requests() const;

 private:
  std::string programsFolder();
  void record(const std::string& line);

  std::filesystem::path logFile_;
  Registry& registry_;
  SandboxFileSystem& fileSystem_;
};

}  // namespace vlq::sandbox
