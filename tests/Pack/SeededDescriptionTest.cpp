// Descriptions made from seeds: each builds, checks clean, installs and uninstalls on a fresh
// sandbox machine as the round trips do (the machine's changes those the rules give, with no
// message of a package error), and passes vlq-pack try. A few seeds by default; VLQ_PACK_SEEDS=N runs N seeds from 1,
// VLQ_PACK_SEED=S the one seed S. A failure names its seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Pack/SeededDescription.h"
#include "RoundTrip/RoundTrip.h"
#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint32_t> seeds() {
  if (const char* one = std::getenv("VLQ_PACK_SEED"))
    return {static_cast<uint32_t>(std::strtoul(one, nullptr, 10))};
  const char* count = std::getenv("VLQ_PACK_SEEDS");
  const uint32_t n = count != nullptr ? static_cast<uint32_t>(std::strtoul(count, nullptr, 10)) : 8;
  std::vector<uint32_t> all;
  for (uint32_t seed = 1; seed <= n; ++seed) all.push_back(seed);
  return all;
}

class SeededDescriptionTest : public HostProgramTest {};

TEST_F(SeededDescriptionTest, EachSeedBuildsChecksCleanInstallsUninstallsAndPassesTry) {
  for (const uint32_t seed : seeds()) {
    SCOPED_TRACE("VLQ_PACK_SEED=" + std::to_string(seed));
    const SeededDescription d = seededDescription(seed);
    const fs::path dir = folder_ / std::to_string(seed);
    for (const auto& [path, bytes] : d.sources) {
      fs::create_directories((dir / path).parent_path());
      write((fs::path(std::to_string(seed)) / path).string(), bytes);
    }
    const fs::path description = write(std::to_string(seed) + "/seeded.toml", d.toml);
    const fs::path package = dir / "package";
    const Result built = runProgram(
        "", VLQ_PACK, {"build", description.string(), "-o", package.string(), "--sandbox"});
    ASSERT_EQ(built.exitCode, 0) << built.output << d.toml;
    const Result checked = runProgram("", VLQ_PACK, {"check", package.string()});
    EXPECT_EQ(checked.exitCode, 0) << d.toml;
    EXPECT_EQ(checked.output, "") << d.toml;
    // The package files without the native setup, which the round trip runs in its own process;
    // the install type chosen is the seed's last (the options Op_Tipo(0), (1) and (3) stand for
    // the first, second and third).
    RoundTripCase roundTrip;
    for (const auto& entry : fs::directory_iterator(package))
      if (entry.path().filename() != "setup")
        roundTrip.package[entry.path().filename().string()] = readHostFile(entry.path());
    if (d.installTypes > 1) roundTrip.installs.front().installType = d.installTypes == 2 ? 1 : 3;
    expectRoundTrip(runRoundTrip(roundTrip));
    const Result tried = runProgram("", VLQ_PACK, {"try", package.string()});
    EXPECT_EQ(tried.exitCode, 0) << tried.output << d.toml;
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace vlq::test
