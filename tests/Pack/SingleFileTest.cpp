// The single file written and read back natively: the package's files come back whole, the same
// bytes each time; a changed byte or a file cut short is refused; a certificate table appended
// after it, as signing appends one, is found through the PE headers and passed over.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "Pack/bundle/SingleFile.h"
#include "Package/SingleFileLayout.h"
#include "platform/Errors.h"
#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;
namespace layout = vlq::singlefile;

class SingleFileTest : public HostProgramTest {
 protected:
  // The headers of a PE32 image with no certificate table, and a few bytes of "code".
  fs::path stub() {
    std::string bytes(0x200, '\0');
    bytes[0] = 'M', bytes[1] = 'Z', bytes[0x3c] = 0x40;
    bytes.replace(0x40, 4, std::string("PE\0\0", 4));
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    layout::writeLittleEndian(data + 0x40 + 24, 0x10b, 2);
    layout::writeLittleEndian(data + 0x40 + 24 + 92, 16, 4);
    return write("stub.exe", bytes + "program");
  }
  fs::path package() {
    fs::create_directories(folder_ / "package" / "sub");
    write("package/setup.in1", "0,\"Prova\"\r\n");
    write("package/file 0.setup", std::string(100000, 'x'));
    write("package/sub/setup.exe", "MZ setup");
    return folder_ / "package";
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(SingleFileTest, TheFilesComeBackWholeFromTheSameBytesEachTime) {
  const fs::path file = folder_ / "prova-setup.exe";
  const fs::path packaged = package();
  // A data file's time of last change comes back with it, which an install compares.
  const fs::path dataFile = packaged / "file 0.setup";
  const auto changed = std::chrono::floor<std::chrono::seconds>(fs::last_write_time(dataFile)) -
                       std::chrono::hours(24 * 400);
  fs::last_write_time(dataFile, changed);
  pack::writeSingleFile(stub(), packaged, "Prova è", file);
  pack::writeSingleFile(stub(), packaged, "Prova è", folder_ / "again.exe");
  EXPECT_EQ(read(file), read(folder_ / "again.exe"));
  EXPECT_EQ(fs::file_size(file) % layout::kAlignment, 0u);
  EXPECT_LT(fs::file_size(file), 2000u);  // 100 kB of one letter, compressed
  EXPECT_TRUE(pack::isSingleFile(file));
  EXPECT_FALSE(pack::isSingleFile(stub()));

  const pack::SingleFileContents contents = pack::unpackSingleFile(file, folder_ / "out");
  EXPECT_EQ(contents.programName, "Prova è");
  EXPECT_EQ(contents.fileCount, 3u);
  for (const char* name : {"setup.in1", "file 0.setup", "sub/setup.exe"})
    EXPECT_EQ(read(folder_ / "out" / name), read(folder_ / "package" / name)) << name;
  EXPECT_EQ(fs::last_write_time(folder_ / "out" / "file 0.setup"), changed);
}

TEST_F(SingleFileTest, AChangedByteOrACutIsRefused) {
  const fs::path file = folder_ / "prova-setup.exe";
  pack::writeSingleFile(stub(), package(), "Prova", file);
  const std::string bytes = read(file);
  std::string changed = bytes;
  changed[0x210] ^= 1;  // inside the payload
  std::string renamed = bytes;
  renamed[bytes.size() - layout::kTrailerSize - 2] ^= 1;  // inside the name
  for (const std::string& damaged :
       {changed, renamed, bytes.substr(0, bytes.size() - 40), bytes.substr(0, bytes.size() / 2)}) {
    const fs::path copy = write("damaged.exe", damaged);
    EXPECT_THROW(pack::unpackSingleFile(copy, folder_ / "out"), Error);
  }
  EXPECT_FALSE(fs::exists(folder_ / "out" / "setup.in1"));
}

TEST_F(SingleFileTest, ACertificateTableAfterItIsPassedOver) {
  const fs::path file = folder_ / "prova-setup.exe";
  pack::writeSingleFile(stub(), package(), "Prova", file);
  std::string bytes = read(file);
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  const std::size_t security = 0x40 + 24 + 96 + 4 * 8;
  layout::writeLittleEndian(data + security, bytes.size(), 4);
  layout::writeLittleEndian(data + security + 4, 24, 4);
  bytes += std::string(24, '\x30');
  const fs::path signedFile = write("signed.exe", bytes);
  EXPECT_EQ(pack::unpackSingleFile(signedFile, folder_ / "out").fileCount, 3u);
}

}  // namespace
}  // namespace vlq::test
