// Parses each line of the input as a line of the uninstall log. The record keeps no more text than
// the line, gives the line back, and an association splits at a "/" that is not the final one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "common/UninstallLogRecord.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checkLine(std::string_view line) {
  const vlq::LogRecord record = vlq::parseLogLine(line);
  require(vlq::logLine(record) == line);
  if (const auto* file = std::get_if<vlq::FileRecord>(&record)) {
    require(line.front() == 'f' && file->path.size() + 1 == line.size());
  } else if (const auto* folder = std::get_if<vlq::FolderRecord>(&record)) {
    require(line.front() == 'd' && folder->path.size() + 1 == line.size());
  } else if (const auto* association = std::get_if<vlq::AssociationRecord>(&record)) {
    require(association->extension.front() == '.');
    require(!association->previousValue.empty());
    // A "/" after the separator can only be the line's final character.
    const std::size_t slash = association->previousValue.find('/');
    require(slash == std::string::npos || slash + 1 == association->previousValue.size());
    require(association->extension.size() + 1 + association->previousValue.size() == line.size());
  } else if (const auto* malformed = std::get_if<vlq::MalformedRecord>(&record)) {
    require(line.front() == '.' && line.substr(0, line.size() - 1).find('/') == std::string::npos);
    require(malformed->line.size() == line.size());
  } else {
    const auto& key = std::get<vlq::RegistryKeyRecord>(record);
    require(line.empty() || (line.front() != 'f' && line.front() != 'd' && line.front() != '.'));
    require(key.keyPath.size() == line.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Lines end in CR LF; a bare LF ends one too.
  std::size_t start = 0;
  while (start < input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    checkLine(line);
    start = end + 1;
  }
  return 0;
}
