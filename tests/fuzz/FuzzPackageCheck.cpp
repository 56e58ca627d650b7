// The package check on a package made of the input: its parts, split at each NUL byte, are the
// package's files in a fixed order (an empty part: the file is missing), written into a folder of
// the run's own. The check ends with its findings, each naming a file, a field and what is wrong;
// a package without setup.in1 has an error of it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "Pack/check/CheckPackage.h"
#include "Package/FileList.h"
#include "support/HostFiles.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

const std::vector<std::string>& packageFiles() {
  static const std::vector<std::string> files = {
      "setup.in1",          "Setup.f",   "Setup.l",   "setup.es", "setup.r",
      "setup.tx_",          "setup.ct_", "setup.fig", "Un.e",     vlq::dataFileName(0),
      vlq::dataFileName(1), "setup.exe"};
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const vlq::test::TemporaryFolder folder("vlq-fuzz-package");
  const std::filesystem::path& package = folder.path();
  for (const auto& entry : std::filesystem::directory_iterator(package))
    std::filesystem::remove(entry.path());

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  bool hasSettings = false;
  std::size_t start = 0;
  for (const std::string& name : packageFiles()) {
    if (start > input.size()) break;
    const std::size_t end = std::min(input.find('\0', start), input.size());
    if (end > start) {
      std::ofstream(package / name, std::ios::binary) << input.substr(start, end - start);
      hasSettings = hasSettings || name == "setup.in1";
    }
    start = end + 1;
  }

  bool settingsError = false;
  for (const vlq::pack::Finding& finding : vlq::pack::checkPackage(package)) {
    require(!finding.file.empty() && !finding.field.empty() && !finding.text.empty());
    require(finding.line >= 0);
    settingsError = settingsError ||
                    (finding.file == "setup.in1" && finding.severity == vlq::pack::Severity::Error);
  }
  require(hasSettings || settingsError);
  return 0;
}
