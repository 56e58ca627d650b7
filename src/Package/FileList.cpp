#include "Package/FileList.h"

#include <charconv>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "Package/NumberText.h"
#include "Package/PackageCodes.h"
#include "Package/PackageFormat.h"
#include "platform/Errors.h"

namespace vlq {

FileListReader::FileListReader(std::string bytes, RecordListener* listener)
    : reader_(std::move(bytes)), hear_(listenerOrNone(listener)) {}

std::optional<FileEntry> FileListReader::next() {
  // As readRecords reads a list: whole records to the end, one cut short ending it.
  while (!ended_ && !reader_.atEnd()) {
    const FieldRecord<filecol::Count> record = reader_.readRecord<filecol::Count>();
    const auto& [fields, lines, count] = record;
    if (!record.whole()) {
      hear_.recordCutShort(lines[0], static_cast<int>(count));
      break;
    }
    const int last = lines[filecol::Count - 1];
    std::size_t at = filecol::Number;
    try {
      FileEntry entry;
      entry.FileNumber = fields[filecol::Number].toInt32();
      at = filecol::Kind;
      entry.FileKind = fields[filecol::Kind].toInt16();
      entry.FileName = fields[filecol::Name].toText();
      entry.FileDestination = fields[filecol::Destination].toText();
      hear_.recordGiven(lines[0], last);
      return entry;
    } catch (const ConversionError& error) {
      // Not a record that could be installed; the next one follows.
      hear_.recordLeftOut(lines[0], last, static_cast<int>(at), lines[at], error.what());
    }
  }
  ended_ = true;
  return std::nullopt;
}

std::vector<FileEntry> readFileList(const std::string& bytes, RecordListener* listener) {
  FileListReader reader(bytes, listener);
  std::vector<FileEntry> list;
  while (auto entry = reader.next()) list.push_back(std::move(*entry));
  return list;
}

std::string dataFileName(int32_t fileNumber) {
  return "file" + numberText(fileNumber) + ".setup";
}

bool isDataFileName(std::string_view name) {
  constexpr std::string_view head = "file", tail = ".setup";
  if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail))
    return false;
  std::string_view number = name.substr(head.size(), name.size() - head.size() - tail.size());
  if (number.front() == ' ') number.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  return error == std::errc{} && end == number.data() + number.size() &&
         dataFileName(value) == name;
}

bool kindAccepted(int16_t fileKind, const int16_t (&acceptedKinds)[3]) {
  return fileKind == 6 || fileKind == acceptedKinds[0] || fileKind == acceptedKinds[1] ||
         fileKind == acceptedKinds[2];
}

std::optional<Destination> destinationOf(const std::string& fileDestination,
                                         const std::string& programFolder,
                                         const std::string& systemDir,
                                         const std::string& windowsDir,
                                         const std::function<std::string()>& fontsFolder) {
  const std::string code = fileDestination.substr(0, 2);
  const auto entry = std::find_if(std::begin(kDestinationCodes), std::end(kDestinationCodes),
                                  [&](const DestinationCode& c) { return code == c.code; });
  if (entry == std::end(kDestinationCodes)) return std::nullopt;
  Destination destination{"", entry->logged};
  switch (entry->base) {
    case DestinationBase::ProgramFolder:
      destination.DestinationFolder = programFolder;
      break;
    case DestinationBase::SystemFolder:
      destination.DestinationFolder = systemDir;
      break;
    case DestinationBase::WindowsFolder:
      destination.DestinationFolder = windowsDir;
      break;
    case DestinationBase::FontsFolder: {
      const std::string fonts = fontsFolder();
      // A fonts folder the machine does not name (or that cannot be read) is no place for a file.
      if (fonts.empty()) return Destination{"", false};
      destination.DestinationFolder = fonts + "\\";
      break;
    }
    case DestinationBase::ProgramDrive:
      destination.DestinationFolder = programFolder.substr(0, 3);
      break;
  }
  // A sub-path is the program's own: its files are named by the log, as where they lie.
  if (fileDestination.size() > 2) {
    const auto resolved = resolvedFolder(destination.DestinationFolder + fileDestination.substr(2));
    if (!resolved) return std::nullopt;
    destination.DestinationFolder = *resolved;
    destination.LogForUninstall = true;
  }
  return destination;
}

std::optional<std::string> resolvedFolder(const std::string& folder) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  // The root: "X:\", or "\\server\share\"; a path of neither form has none.
  std::size_t rootEnd = 0;
  if (folder.size() >= 2 && folder[1] == ':') {
    rootEnd = folder.size() > 2 && separator(folder[2]) ? 3 : 2;
  } else if (folder.size() >= 2 && separator(folder[0]) && separator(folder[1])) {
    int separators = 0;
    for (rootEnd = 2; rootEnd < folder.size() && separators < 2; ++rootEnd)
      if (separator(folder[rootEnd])) ++separators;
  }
  std::string resolved = folder.substr(0, rootEnd);
  std::vector<std::size_t> starts;  // where each level kept begins in resolved
  for (std::size_t at = rootEnd; at < folder.size();) {
    std::size_t end = at;
    while (end < folder.size() && !separator(folder[end])) ++end;
    const std::size_t next = end < folder.size() ? end + 1 : end;  // the level with its separator
    const std::string level = folder.substr(at, end - at);
    if (level == "..") {
      if (starts.empty()) return std::nullopt;
      resolved.resize(starts.back());
      starts.pop_back();
    } else if (level != ".") {
      starts.push_back(resolved.size());
      resolved += folder.substr(at, next - at);
    }
    at = next;
  }
  return resolved;
}

}  // namespace vlq
