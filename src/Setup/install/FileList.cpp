/*
 * Reads the records of Setup.f into file entries and answers what the install stages ask about an
 * entry: its data file's name, whether its kind is wanted, and where it goes. A destination is a
 * two-character code for a base folder, optionally followed by a sub-path. Apart from the listener
 * and the fonts callback, the functions work on their arguments alone.
 */
#include "Setup/install/FileList.h"

#include "Setup/NumberText.h"
#include "Setup/PackageFieldReader.h"
#include "platform/Errors.h"

namespace vlq {

std::vector<FileEntry> readFileList(const std::string& bytes, RecordListener* listener) {
  RecordListener& hear = listenerOrNone(listener);
  std::vector<FileEntry> list;
  readRecords<4>(bytes, hear, [&](const FieldRecord<4>& record) {
    const auto& [fields, lines, count] = record;
    // Index of the field being converted, so that the handler can report the right field and line:
    // 0 for the number, 3 for the kind.
    int at = 0;
    try {
      FileEntry entry;
      entry.FileNumber = fields[0].toInt32();
      at = 3;
      entry.FileKind = fields[3].toInt16();
      entry.FileName = fields[1].toText();
      entry.FileDestination = fields[2].toText();
      // Reached only when both numbers converted, so no half-filled entry enters the list.
      list.push_back(std::move(entry));
      hear.recordGiven(lines[0], lines[3]);
    } catch (const ConversionError& error) {
      // Not a record that could be installed; the next one follows.
      hear.recordLeftOut(lines[0], lines[3], at, lines[at], error.what());
    }
  });
  return list;
}

std::string dataFileName(int32_t fileNumber) {
  return "file" + numberText(fileNumber) + ".setup";
}

// Kind 6 is accepted whatever the three slots hold.
bool kindAccepted(int16_t fileKind, const int16_t (&acceptedKinds)[3]) {
  return fileKind == 6 || fileKind == acceptedKinds[0] || fileKind == acceptedKinds[1] ||
         fileKind == acceptedKinds[2];
}

std::optional<Destination> destinationOf(const std::string& fileDestination,
                                         const std::string& programFolder,
                                         const std::string& systemDir,
                                         const std::string& windowsDir,
                                         const std::function<std::string()>& fontsFolder) {
  // A text shorter than two characters matches no code and ends in nullopt; the comparison is
  // case-sensitive.
  const std::string code = fileDestination.substr(0, 2);
  Destination destination;
  if (code == "p\\") {
    destination = {programFolder, true};
  } else if (code == "s\\") {
    destination = {systemDir, false};
  } else if (code == "w\\") {
    destination = {windowsDir, false};
  } else if (code == "f\\") {
    // Asked for only by this code. Returning at once when it is empty keeps a sub-path from being
    // appended to no folder.
    const std::string fonts = fontsFolder();
    // A fonts folder the machine does not name (or that cannot be read) is no place for a file.
    if (fonts.empty()) return Destination{"", false};
    destination = {fonts + "\\", false};
  } else if (code == "r\\") {
    // The first three characters are the drive root: "C:\App\" gives "C:\" here.
    destination = {programFolder.substr(0, 3), true};
  } else {
    return std::nullopt;
  }
  // A sub-path is the program's own: its files are named by the log.
  if (fileDestination.size() > 2) {
    // With "C:\App\" as program folder, "p\Help\" gives "C:\App\Help\" as destination.
    destination.DestinationFolder += fileDestination.substr(2);
    destination.LogForUninstall = true;
  }
  return destination;
}

}  // namespace vlq
