#pragma once
// The package's file list Setup.f: its records and the destination rule that turns a record into
// the folder and path it is installed to. The copying stage installs the records; the shortcut and
// association stages find their target files in it by FileNumber.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vlq {

struct FileEntry {
  int32_t FileNumber = 0;
  std::string FileName;
  std::string FileDestination;  // a two-character code, then an optional sub-path
  int16_t FileKind = 0;         // the install types that install the file
};

// Reads the records of Setup.f (the file's bytes) to the end of the file. A record whose number
// or kind is not a whole number is passed over; a record cut short by the end of the file is not
// there.
std::vector<FileEntry> readFileList(const std::string& bytes);

// The name of a record's data file in the package: "file" + number text + ".setup".
std::string dataFileName(int32_t fileNumber);

// Whether a file of the kind is installed with the accepted kinds (6 always is).
bool kindAccepted(int16_t fileKind, const int16_t (&acceptedKinds)[3]);

// Where a record goes: the folder the destination code and sub-path name, and whether its copy is
// to be named by the uninstall log when the target is new.
struct Destination {
  std::string DestinationFolder;
  bool LogForUninstall = true;
};

// The destination rule. nullopt for a code (the first two characters, compared case-sensitively)
// that is none of "p\", "s\", "w\", "f\", "r\": the caller shows the file-list error.
// fontsFolder gives the fonts folder as the shell-folder table stores it; it is asked only for the
// code "f\". An empty DestinationFolder: the fonts folder is not known, and the file has no place.
std::optional<Destination> destinationOf(const std::string& fileDestination,
                                         const std::string& programFolder,
                                         const std::string& systemDir,
                                         const std::string& windowsDir,
                                         const std::function<std::string()>& fontsFolder);

}  // namespace vlq
