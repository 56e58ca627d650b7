#include "platform/sandbox/SandboxShell.h"

#include <fstream>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "platform/sandbox/SandboxFileSystem.h"
#include "platform/sandbox/ShellLinkFile.h"

namespace vlq::sandbox {

void SandboxShell::createShortcut(const std::string& linkFolder, const std::string& name,
                                  const std::string& target, const std::string& arguments) {
  // Parsing settles the ".." levels (never above the drive's root) and doubled backslashes.
  const WindowsPath folder =
      WindowsPath::parse(programsFolder() + "\\" + linkFolder, fileSystem_.currentFolder());
  // Grows from the drive's root downwards, so that a parent exists before its child is made: for
  // C:\A\B it looks at C:\A, then at C:\A\B.
  WindowsPath level{folder.drive, {}};
  for (const std::string& component : folder.components) {
    level.components.push_back(component);
    if (fileSystem_.resolve(level.text()).kind == PathResolver::Kind::Missing)
      fileSystem_.createFolder(level.text());
  }
  // A root's text already ends in its backslash; a second one would double it.
  const std::string file = folder.text() + (folder.isRoot() ? "" : "\\") + name + ".lnk";
  ShellLinkContent link{target, arguments, shortcut::workingFolder(target), ""};
  if (shortcut::isProgram(target)) link.iconLocation = target;
  // A link that could not be written whole leaves no file.
  try {
    fileSystem_.writeFile(file, shellLinkBytes(link));
  } catch (const PlatformError&) {
    try {
      // A failed deletion is swallowed, so that the caller gets the error of the write.
      fileSystem_.deleteFile(file);
    } catch (const PlatformError&) {
    }
    throw;
  }
}

std::string SandboxShell::shortcutTarget(const std::string& link) {
  const std::string bytes = fileSystem_.readFile(link);
  try {
    return readShellLink(bytes).target;
  } catch (const PlatformError&) {
    throw;
  } catch (const Error& error) {
    throw PlatformError(winerr::InvalidParameter, "no shortcut: " + link + ": " + error.what());
  }
}

void SandboxShell::openDocument(const std::string& target) {
  record("open " + target);
}

void SandboxShell::restartWindows() {
  record("restart");
}

std::string SandboxShell::programsFolder() {
  const std::string value =
      RegistryText(registry_, regroot::CurrentUser, kShellFoldersKey, "Programs");
  if (value.empty())
    throw PlatformError(winerr::PathNotFound, "the machine names no Programs folder");
  return value;
}

void SandboxShell::record(const std::string& line) {
  // A line end inside the target would forge a second request.
  std::string text = line;
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::ofstream log(logFile_, std::ios::binary | std::ios::app);
  log << ansiToUtf8(text) << '\n';
  // A failed open or write leaves the stream in a failed state, so this one check after the flush
  // covers all three.
  if (!log.flush()) throw PlatformError(winerr::AccessDenied, "cannot record a shell request");
}

std::vector<std::string> SandboxShell::requests() const {
  std::vector<std::string> lines;
  std::ifstream log(logFile_, std::ios::binary);
  std::string line;
  while (std::getline(log, line)) {
    // A line with no code-page form is returned as its UTF-8 bytes.
    const auto ansi = utf8ToAnsi(line);
    lines.push_back(ansi ? *ansi : line);
  }
  return lines;
}

}  // namespace vlq::sandbox
