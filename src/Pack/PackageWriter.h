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

// Writes the whole package into dir, which is made when missing. The data files, the picture and
// the programs are copied by the file system, never held whole.
void writePackage(const Description& description, const std::filesystem::path& dir,
                  const Programs& programs);

// A folder beside a package's target that the package is written into and then put in the
// target's place whole, so that the target holds the whole new package or what it held before.
class StagedPackage {
 public:
  // Throws WriteError for a target that is a file, or a folder that holds anything but no package
  // (no setup.in1): only a new folder, an empty one or an earlier package is replaced.
  explicit StagedPackage(const std::filesystem::path& target);
  ~StagedPackage();  // removes the folder unless it was put in place
  StagedPackage(const StagedPackage&) = delete;
  StagedPackage& operator=(const StagedPackage&) = delete;

  const std::filesystem::path& dir() const { return staged_; }
  // Puts the folder in the target's place, the earlier package removed whole.
  void putInPlace();

 private:
  std::filesystem::path target_;
  std::filesystem::path staged_;
  bool placed_ = false;
};

}  // namespace vlq::pack
