#include "common/UninstallLogRecord.h"

namespace vlq {

namespace {

// Joins several lambdas into one visitor for std::visit; a kind added to LogRecord without a
// lambda in logLine then fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

bool readLogLine(TextFileReader& log, std::string& line) {
  bool ended = false;
  return log.readLine(line, &ended, kMaxLogLineLength) && ended;
}

std::vector<std::string> logLines(std::string_view bytes) {
  TextReaderOfBytes reader(bytes);
  std::vector<std::string> lines;
  for (std::string line; readLogLine(reader, line);) lines.push_back(line);
  return lines;
}

LogRecord parseLogLine(std::string_view line) {
  if (line.empty()) return RegistryKeyRecord{};
  if (line.size() > kMaxLogLineLength) return MalformedRecord{std::string(line)};
  switch (line.front()) {
    case 'f':
      return FileRecord{std::string(line.substr(1))};
    case 'd':
      return FolderRecord{std::string(line.substr(1))};
    case '.': {
      // From the second-to-last character back to the first: a "/" in the final position is part
      // of the previous value, never the separator.
      for (std::size_t i = line.size() - 1; i-- > 0;) {
        if (line[i] == '/')
          return AssociationRecord{std::string(line.substr(0, i)), std::string(line.substr(i + 1))};
      }
      return MalformedRecord{std::string(line)};
    }
    default:
      return RegistryKeyRecord{std::string(line)};
  }
}

std::string logLine(const LogRecord& record) {
  return std::visit(
      Overloaded{
          [](const FolderRecord& r) { return "d" + r.path; },
          [](const FileRecord& r) { return "f" + r.path; },
          [](const AssociationRecord& r) { return r.extension + "/" + r.previousValue; },
          [](const RegistryKeyRecord& r) { return r.keyPath; },
          [](const MalformedRecord& r) { return r.line; },
      },
      record);
}

}  // namespace vlq
