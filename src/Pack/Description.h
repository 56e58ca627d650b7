#pragma once
// A package description: a TOML file that names every value of a package, read into the values of
// the package files. Texts are already in code page 1252; source paths are resolved against the
// description's folder. Every mistake found while reading is a finding at the description's line
// and field; reading goes on after it, so that one run lists them all.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Pack/check/Finding.h"

namespace vlq::pack {

// The line of each field a part of the description gives, by the field's name ("file.name").
using Places = std::map<std::string, int>;

struct PackFile {
  int32_t number = 0;  // the FileNumber: the file's place in the description
  std::string name;
  std::filesystem::path source;
  std::string destination;  // the destination code and the sub-path, each ending in a backslash
  int16_t kind = 6;         // the FileKind of the install types that take the file
  std::string subPath;      // the sub-path as given, without the final backslash
  Places places;
  int line = 0;  // of its table
};

struct PackShortcut {
  int32_t target = 0;  // the FileNumber of the file it starts
  std::string name;
  std::string arguments;
  std::string location;  // the location code: empty for the group
  Places places;
  int line = 0;
};

struct PackVerb {
  std::string name;
  std::string arguments;
};

struct PackExtension {
  int32_t target = 0;  // the FileNumber of the file that opens it and holds its icon
  std::string extension;
  std::string description;
  int32_t iconIndex = 0;
  bool alwaysShowExtension = false;
  std::vector<PackVerb> verbs;  // at most three
  Places places;
  int line = 0;
};

struct PackRegistryValue {
  int rootCode = 0;
  std::string key;
  std::string name;
  int typeCode = 0;
  std::string data;  // text, or the number's decimal digits
  bool quoted = true;
  Places places;
  int line = 0;
};

struct Description {
  std::string programName;
  std::string programVersion;
  std::string defaultFolder;
  std::string defaultGroup;
  int16_t backdropScheme = 0;
  bool hasDescription = false;
  std::string descriptionText;  // CR LF line ends
  bool hasContract = false;
  std::string contractText;
  bool offerRestart = false;
  std::filesystem::path picture;      // empty: no setup.fig
  std::filesystem::path uninstaller;  // empty: the built uninstaller
  std::vector<std::string> installTypes;
  std::vector<PackFile> files;
  std::vector<PackShortcut> shortcuts;
  std::vector<PackExtension> extensions;
  std::vector<PackRegistryValue> registry;
  Places places;  // of program's fields and install_types
};

// The longest description read: a larger one is refused before it is parsed.
inline constexpr std::uintmax_t kMaxDescriptionSize = 16 << 20;

// The findings of a description, each at its file, line and field.
class DescriptionFindings {
 public:
  explicit DescriptionFindings(std::string file) : file_(std::move(file)) {}
  void error(const char* id, int line, const std::string& field, std::string text);
  void warning(const char* id, int line, const std::string& field, std::string text);
  const std::string& file() const { return file_; }
  std::vector<Finding> list;

 private:
  std::string file_;
};

struct DescriptionRead {
  Description description;
  std::vector<Finding> findings;  // in line order
};

// Reads the description in the file at path, with every rule that Windows or setup applies to
// what it gives.
DescriptionRead readDescription(const std::filesystem::path& path);

}  // namespace vlq::pack
