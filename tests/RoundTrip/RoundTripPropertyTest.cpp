// Round trips of packages made from seeds: a few seeds in every run; VLQ_ROUNDTRIP_SEEDS=N runs
// the seeds 1 to N, VLQ_ROUNDTRIP_SEED=S the seed S alone. A failure names its seed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "RoundTrip/PackageGenerator.h"

namespace vlq::test {
namespace {

constexpr uint32_t kDefaultSeeds = 20;

uint32_t environmentNumber(const char* name, uint32_t otherwise) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? static_cast<uint32_t>(std::stoul(text)) : otherwise;
}

TEST(RoundTripProperty, GeneratedPackagesLeaveWhatTheRulesGive) {
  const uint32_t only = environmentNumber("VLQ_ROUNDTRIP_SEED", 0);
  const uint32_t first = only != 0 ? only : 1;
  const uint32_t last = only != 0 ? only : environmentNumber("VLQ_ROUNDTRIP_SEEDS", kDefaultSeeds);
  for (uint32_t seed = first; seed <= last; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (VLQ_ROUNDTRIP_SEED=" + std::to_string(seed) +
                 " runs it alone)");
    expectRoundTrip(runRoundTrip(generatedCase(seed)));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace vlq::test
