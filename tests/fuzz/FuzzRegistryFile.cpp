// Reads the input as the sandbox's registry file. When it is accepted, the registry written from
// it reads back, and is written again to the same bytes: the writer writes only what its reader
// takes, and a file it wrote keeps its bytes through any number of reads and writes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Errors.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using vlq::sandbox::RegFile;
  using vlq::sandbox::RegistryTree;
  RegistryTree tree;
  try {
    const std::size_t read =
        RegFile::read(std::string_view(reinterpret_cast<const char*>(data), size), tree, "input");
    require(read <= size);
  } catch (const vlq::Error&) {
    return 0;  // not a registry file
  }
  const std::string written = RegFile::write(tree);
  RegistryTree again;
  require(RegFile::read(written, again, "written") == written.size());
  require(RegFile::write(again) == written);
  return 0;
}
