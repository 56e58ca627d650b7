#pragma once
// What the checks of the package's files share: the folder, the settings and file list as the
// installer reads them, and the findings so far.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Pack/check/Finding.h"
#include "Package/FileList.h"
#include "Package/PackageFormat.h"
#include "Package/PackageSettings.h"

namespace vlq::pack {

// The first and the last line of a record; 0 before the first record.
struct RecordSpan {
  int first = 0;
  int last = 0;
};

struct PackageCheck {
  std::filesystem::path dir;
  PackageSettings settings;
  std::vector<int> settingsLines;  // the line of each field of setup.in1 read
  std::vector<FileEntry> files;    // Setup.f as setup reads it
  std::vector<int> fileLines;      // the line of each record of files
  std::unordered_map<int32_t, std::size_t> firstOfNumber;  // index in files
  std::vector<Finding> findings;

  // The bytes of a package file, nullopt when it is missing or cannot be read.
  std::optional<std::string> read(const std::string& name) const;
  // The first count bytes of a package file (all of a shorter one), without reading the rest.
  std::optional<std::string> readStart(const std::string& name, std::size_t count) const;
  // A finding of the kind id (see Finding::id).
  void error(const char* id, const std::string& file, int line, const std::string& field,
             std::string text);
  void warning(const char* id, const std::string& file, int line, const std::string& field,
               std::string text);
  void note(const char* id, const std::string& file, int line, const std::string& field,
            std::string text);
  // How many install types the package offers: without the install-type page (InstallTypeCount
  // 0) the first applies; 1 offers two; 2 or more, three.
  int offeredInstallTypes() const;
  // Whether an install type the package offers installs a file of this kind.
  bool installedByAnyType(int16_t fileKind) const;
  // The first record of the file list with this number, as the install run finds a target.
  const FileEntry* fileOfNumber(const std::optional<double>& number) const;
  // The line of the i-th field of setup.in1, 0 when it was not read.
  int settingsLine(std::size_t i) const { return i < settingsLines.size() ? settingsLines[i] : 0; }
  // The count field of setup.in1 that switches the list's stage on.
  int16_t countOf(const ListLayout& list) const;
  // The bytes of a list file; a missing list is an error while its count switches its stage on.
  std::optional<std::string> readList(const ListLayout& list, const std::string& consequence);
  // A count that switches its stage off while the list has records, and the reverse.
  void checkCount(const ListLayout& list, std::size_t records, const std::string& leftOut);
  // A record that the end of the file cut short after fields of its size fields.
  void cutShort(const std::string& file, int line, const std::string& field, int fields, int size,
                const std::string& consequence);
  // A line whose fields do not make whole records: a record that begins on the line where the
  // one before it ended while either of the two spans lines (a field too many or too few before
  // it shifts the records). Records one a line, several a line or one field a line all pass.
  // previous holds the lines of the record before and gets this record's.
  void checkRecordStart(const std::string& file, const std::string& field, int line, int lastLine,
                        RecordSpan& previous);
  // Reports the code page problem of a text, if any.
  void checkText(const std::string& file, int line, const std::string& field,
                 const std::string& text);
};

void checkSettings(PackageCheck& check);    // setup.in1, setup.tx_, setup.ct_, setup.fig, Un.e
void checkFileList(PackageCheck& check);    // Setup.f and the data files
void checkShortcuts(PackageCheck& check);   // Setup.l
void checkExtensions(PackageCheck& check);  // setup.es
void checkRegistry(PackageCheck& check);    // setup.r

}  // namespace vlq::pack
