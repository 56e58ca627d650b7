#include "Pack/try/HostFile.h"

#include <fstream>
#include <iterator>

#include "platform/Errors.h"

namespace vlq::pack {

std::string readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Error("cannot read " + path.string());
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out.flush()) throw Error("cannot write " + path.string());
}

}  // namespace vlq::pack
