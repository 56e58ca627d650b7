#include "common/RunLog.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/WinErrorText.h"

namespace vlq {

std::string unmadeRunLogMessage(const std::string& path) {
  return "Il file di registro " + path + " non può essere creato."_ansi;
}

std::string failureText(const Error& error) {
  if (const auto* platform = dynamic_cast<const PlatformError*>(&error))
    return windowsErrorText(platform->code());
  return error.what();
}

RunLog::RunLog(FileSystem& fileSystem, const std::string& path)
    : writer_(fileSystem.createTextFile(path)) {}

void RunLog::line(const std::string& text) {
  if (!writer_) return;
  try {
    writer_->writeLine(ansiToUtf8(text));
  } catch (const Error&) {
    writer_.reset();
  }
}

}  // namespace vlq
