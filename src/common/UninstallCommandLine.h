#pragma once
// The uninstaller's command line as Windows hands it over: what follows the program's own name
// and the blanks after it.
//
// It may begin with options for a run without a person, each a whole word, case-blind, separated
// from what follows by blanks:
//
//   /S          no question and no message box; every outcome in the exit code (and the run log)
//   /LOG=FILE   the record of the run for people (common/RunLog.h); FILE runs to the next blank,
//               or, in double quotes, to the closing quote
//
// The rest is the log's path (or its folder), unchanged. A shell may enclose a path in one pair of
// double quotes; when the whole of it is so enclosed, the quotes are dropped (a bare "" is the
// empty line). The installer and the shell always name a log by a full path, which begins with a
// drive or with two backslashes: a path that begins with a slash has no such form. All the same,
// only these exact words are options; a line that begins with anything else ("/Setup\...", "/LOG"
// without "=", a /LOG= whose value is empty or whose quote is not closed) is the log's path
// whole, as without options.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Ansi.h"

namespace vlq {

inline std::string uninstallCommandLine(std::string_view raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"' &&
      raw.find('"', 1) == raw.size() - 1)
    raw = raw.substr(1, raw.size() - 2);
  return std::string(raw);
}

struct UninstallCommand {
  bool silent = false;
  std::optional<std::string> runLogFile;
  // The options as given, for the run log ("/S /LOG=C:\z.txt"); empty without options.
  std::string optionsText;
  // The rest of the line, read as a line without options is read.
  std::string logPath;
};

namespace detail {

inline bool startsNoCase(std::string_view text, std::string_view prefix) {
  return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

// The length of the option at the start of line (a whole word, ended by a blank or the line's
// end), setting it into command; 0 when line begins with no option.
inline std::size_t readUninstallOption(std::string_view line, UninstallCommand& command) {
  const auto wordEnds = [&](std::size_t at) { return at == line.size() || line[at] == ' '; };
  if (startsNoCase(line, "/S") && wordEnds(2)) {
    command.silent = true;
    return 2;
  }
  if (!startsNoCase(line, "/LOG=")) return 0;
  std::size_t end;
  std::string_view value;
  if (line.size() > 5 && line[5] == '"') {
    const std::size_t close = line.find('"', 6);
    if (close == std::string_view::npos) return 0;
    value = line.substr(6, close - 6);
    end = close + 1;
  } else {
    end = std::min(line.find(' ', 5), line.size());
    value = line.substr(5, end - 5);
  }
  if (value.empty() || !wordEnds(end)) return 0;
  command.runLogFile = std::string(value);
  return end;
}

}  // namespace detail

inline UninstallCommand readUninstallCommandLine(std::string_view raw) {
  UninstallCommand command;
  // An option sets command only when it is whole.
  while (const std::size_t length = detail::readUninstallOption(raw, command)) {
    if (!command.optionsText.empty()) command.optionsText += ' ';
    command.optionsText += raw.substr(0, length);
    raw.remove_prefix(length);
    raw.remove_prefix(std::min(raw.find_first_not_of(' '), raw.size()));
  }
  command.logPath = uninstallCommandLine(raw);
  return command;
}

}  // namespace vlq
