#include "platform/sandbox/SandboxShell.h"

#include <fstream>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq::sandbox {

void SandboxShell::openDocument(const std::string& target) {
  record("open " + target);
}

void SandboxShell::restartWindows() {
  record("restart");
}

void SandboxShell::record(const std::string& line) {
  // A line end inside the target would forge a second request.
  std::string text = line;
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  std::ofstream log(logFile_, std::ios::binary | std::ios::app);
  log << ansiToUtf8(text) << '\n';
  if (!log.flush()) throw PlatformError(winerr::AccessDenied, "cannot record a shell request");
}

std::vector<std::string> SandboxShell::requests() const {
  std::vector<std::string> lines;
  std::ifstream log(logFile_, std::ios::binary);
  std::string line;
  while (std::getline(log, line)) {
    const auto ansi = utf8ToAnsi(line);
    lines.push_back(ansi ? *ansi : line);
  }
  return lines;
}

}  // namespace vlq::sandbox
