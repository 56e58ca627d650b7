#pragma once
// The uninstaller's command line as Windows hands it over: what follows the program's own name
// and the blanks after it, unchanged. A shell may enclose a path in one pair of double quotes;
// when the whole of it is so enclosed, the quotes are dropped (a bare "" is the empty line).

#include <string>
#include <string_view>

namespace vlq {

inline std::string uninstallCommandLine(std::string_view raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"' &&
      raw.find('"', 1) == raw.size() - 1)
    raw = raw.substr(1, raw.size() - 2);
  return std::string(raw);
}

}  // namespace vlq
