#pragma once
// The record of a run for people (the /LOG=FILE option of both programs): a plain UTF-8 text of
// what the run does, a short Italian line a step, each on the file before the run goes on, so
// that a run that is killed keeps every line it wrote. A log that is off (no file named) drops
// every line; one whose file stops taking lines is off from then on, and the run goes on.

#include <memory>
#include <string>

#include "platform/Errors.h"
#include "platform/FileSystem.h"

namespace vlq {

// The message of a record that cannot be made, naming its file (code-page text).
std::string unmadeRunLogMessage(const std::string& path);

// A failure as the record of a run tells it: a Windows error by its number and text, any other
// by its message.
std::string failureText(const Error& error);

class RunLog {
 public:
  RunLog() = default;
  // Makes the file on the machine, replacing one there; throws the platform's Error when it
  // cannot be made.
  RunLog(FileSystem& fileSystem, const std::string& path);

  bool on() const { return writer_ != nullptr; }
  // Writes one line of code-page text.
  void line(const std::string& text);

 private:
  std::unique_ptr<TextFileWriter> writer_;
};

}  // namespace vlq
