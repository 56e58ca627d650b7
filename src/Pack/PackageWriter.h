#pragma once
// Writes a package from its description, as setup reads it: the text files in CR LF and code
// page 1252, the data files "file N.setup", the picture and the uninstaller copied byte for byte,
// and the installer program beside them. The same description and programs give the same bytes.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "Pack/Description.h"
#include "Pack/SandboxPlaceholder.h"

namespace vlq::pack {

// A file that could not be read or written.
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Programs {
  std::filesystem::path setup;        // copied as setupName
  std::string setupName;              // "setup.exe", or "setup" for the sandbox's native setup
  std::filesystem::path uninstaller;  // Un.e when the description names none; empty: placeholder
};

// The text files of the package by name: setup.in1, setup.tx_ and setup.ct_ (when the
// description has them), Setup.f, Setup.l, setup.es and setup.r.
struct TextFile {
  std::string name;
  std::string bytes;
};
std::vector<TextFile> packageTexts(const Description& description);

// Writes the whole package into dir, which is made when missing.
void writePackage(const Description& description, const std::filesystem::path& dir,
                  const Programs& programs);

}  // namespace vlq::pack
