#pragma once
// The records of the uninstall log, one per line, and the text of their lines. The first character
// of a line selects the kind, compared exactly (an upper-case F or D is no file or folder record).

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/TextFileReader.h"

namespace vlq {

// "d" + path: a folder the install run made (the path ends in a backslash); removed at uninstall
// when it is empty by then.
struct FolderRecord {
  std::string path;
  friend bool operator==(const FolderRecord&, const FolderRecord&) = default;
};

// "f" + path: a file to delete at uninstall.
struct FileRecord {
  std::string path;
  friend bool operator==(const FileRecord&, const FileRecord&) = default;
};

// extension + "/" + previousValue: the default value the key HKEY_CLASSES_ROOT\extension held
// before the install (the extension begins with its dot).
struct AssociationRecord {
  std::string extension;
  std::string previousValue;
  friend bool operator==(const AssociationRecord&, const AssociationRecord&) = default;
};

// Any other line, the empty one included: a key path under HKEY_LOCAL_MACHINE to delete.
struct RegistryKeyRecord {
  std::string keyPath;
  friend bool operator==(const RegistryKeyRecord&, const RegistryKeyRecord&) = default;
};

// A line beginning with "." that holds no "/" before its final character, and any line longer
// than kMaxLogLineLength.
struct MalformedRecord {
  std::string line;
  friend bool operator==(const MalformedRecord&, const MalformedRecord&) = default;
};

using LogRecord =
    std::variant<FolderRecord, FileRecord, AssociationRecord, RegistryKeyRecord, MalformedRecord>;

// The longest line a record may have: the longest path Windows knows. A longer line is no record
// that any install wrote.
inline constexpr std::size_t kMaxLogLineLength = 32767;

// The record of one line of the log, given without its CR LF. Tests in this order: the length,
// "f", "d", "." (the separator is the last "/" that is not the line's final character), anything
// else.
LogRecord parseLogLine(std::string_view line);

// The next record line of a log into line, without its line end (CR LF, or a bare LF or CR);
// false at the end of the log. A last line without a line end is a record cut short (the writer
// stopped in the middle of it): it is passed over as the end. A line longer than
// kMaxLogLineLength is not read into memory whole: line holds its first kMaxLogLineLength + 1
// bytes, which parseLogLine finds malformed.
bool readLogLine(TextFileReader& log, std::string& line);

// The record lines of a log's bytes, as the uninstaller reads them.
std::vector<std::string> logLines(std::string_view bytes);

// The line of a record, without its CR LF; parseLogLine gives the record back.
std::string logLine(const LogRecord& record);

}  // namespace vlq
