#pragma once
// A package description: a TOML file that names every value of a package, read into the values of
// the package files. Texts are already in code page 1252; source paths are resolved against the
// description's folder. Every mistake found while reading throws a DescriptionError that names the
// description's line and the field.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vlq::pack {

class DescriptionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackFile {
  int32_t number = 0;  // the FileNumber: the file's place in the description
  std::string name;
  std::filesystem::path source;
  std::string destination;  // the destination code and the sub-path, each ending in a backslash
  int16_t kind = 6;         // the FileKind of the install types that take the file
};

struct PackShortcut {
  int32_t target = 0;  // the FileNumber of the file it starts
  std::string name;
  std::string arguments;
  std::string location;  // the location code: empty for the group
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
};

struct PackRegistryValue {
  int rootCode = 0;
  std::string key;
  std::string name;
  int typeCode = 0;
  std::string data;  // text, or the number's decimal digits
  bool quoted = true;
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
};

// Reads the description in the file at path.
Description readDescription(const std::filesystem::path& path);

}  // namespace vlq::pack
