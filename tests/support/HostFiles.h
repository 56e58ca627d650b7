#pragma once
// Files and folders of the host that the native build's tests use: a file's bytes, and a new
// empty folder of a test's own under the host's temporary folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace vlq::test {

// The bytes of a host file; empty when it cannot be read.
std::string readHostFile(const std::filesystem::path& path);

// A new empty host folder, named after the prefix and made only for this one (mkdtemp), removed
// with everything in it at the end. Throws vlq::Error when it cannot be made.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix = "vlq-test");
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vlq::test
