#pragma once
// The package's file list Setup.f: its records and the destination rule that turns a record into
// the folder and path it is installed to. The copying stage installs the records as it reads them;
// the shortcut and association stages find their target files in it by FileNumber.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Package/PackageFieldReader.h"
#include "Package/RecordListener.h"

namespace vlq {

struct FileEntry {
  int32_t FileNumber = 0;
  std::string FileName;
  std::string FileDestination;  // a two-character code, then an optional sub-path
  int16_t FileKind = 0;         // the install types that install the file
};

// The records of Setup.f (the file's bytes), one at a time, so that nothing holds them all. A
// record whose number or kind is not a whole number is passed over; a record cut short by the end
// of the file is not there. A listener hears of each record given and of each left out, and of
// the record cut short.
class FileListReader {
 public:
  explicit FileListReader(std::string bytes, RecordListener* listener = nullptr);

  // The next record; none at the end of the file.
  std::optional<FileEntry> next();

 private:
  PackageFieldReader reader_;
  RecordListener& hear_;
  bool ended_ = false;
};

// All the records of Setup.f, read with FileListReader.
std::vector<FileEntry> readFileList(const std::string& bytes, RecordListener* listener = nullptr);

// The name of a record's data file in the package: "file" + number text + ".setup".
std::string dataFileName(int32_t fileNumber);
// Whether name is the data file name of some record number.
bool isDataFileName(std::string_view name);

// The install types in the order the install run tests them: the option button of the type and the
// kinds it accepts besides 6.
struct InstallTypeKinds {
  int option;
  int16_t kinds[3];
};
inline constexpr InstallTypeKinds kInstallTypeKinds[] = {
    {0, {0, 2, 4}}, {1, {1, 2, 5}}, {3, {3, 4, 5}}};

// Whether a file of the kind is installed with the accepted kinds (6 always is).
bool kindAccepted(int16_t fileKind, const int16_t (&acceptedKinds)[3]);

// Where a record goes: the folder the destination code and sub-path name, and whether its copy is
// to be named by the uninstall log when the target is new.
struct Destination {
  std::string DestinationFolder;
  bool LogForUninstall = true;
};

// The destination rule. nullopt for a code (the first two characters, compared case-sensitively)
// that is none of kDestinationCodes, and for a sub-path that climbs out of its base
// folder's drive: the caller shows the file-list error. A folder with a sub-path is resolved: its
// "." and ".." levels are taken out, so that it names where the files go as the log is to name
// them.
// fontsFolder gives the fonts folder as the shell-folder table stores it; it is asked only for the
// code "f\". An empty DestinationFolder: the fonts folder is not known, and the file has no place.
std::optional<Destination> destinationOf(const std::string& fileDestination,
                                         const std::string& programFolder,
                                         const std::string& systemDir,
                                         const std::string& windowsDir,
                                         const std::function<std::string()>& fontsFolder);

// The folder with its "." and ".." levels taken out, a ".." taking out the level before it; its
// root (the drive, "C:\", or the share, "\\server\share\") stays. nullopt when a ".." would
// climb above the root.
std::optional<std::string> resolvedFolder(const std::string& folder);

}  // namespace vlq
