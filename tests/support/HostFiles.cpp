#include "support/HostFiles.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/Errors.h"

namespace vlq::test {

std::string readHostFile(const std::filesystem::path& path) {
  // In blocks: the tests read whole programs, which byte by byte take minutes under the sanitizers.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0)
    bytes.append(block, static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw Error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vlq::test
