#pragma once
// One program run's link to its host: the program's title, message boxes and the end of the
// program.

#include <optional>
#include <string>

#include "forms/Host.h"
#include "forms/Types.h"
#include "platform/ExitCodes.h"

namespace vlq::forms {

class Application {
 public:
  Application(Host& host, std::string title) : host_(host), title_(std::move(title)) {}
  Host& host() const { return host_; }
  // The program's title ("Setup", "Zapura"), the caption of a message box given none.
  const std::string& title() const { return title_; }

  int msgBox(const std::string& prompt, int style = msgbox::Ok,
             const std::optional<std::string>& title = std::nullopt) const;

  // Ends the program with exitCode (forms/ExitCodes.h): every form closes, nothing more runs.
  [[noreturn]] void end(int exitCode = exitcode::Done) const;

 private:
  Host& host_;
  std::string title_;
};

}  // namespace vlq::forms
