// The side picture (setup.fig) in each format that the platform's picture loader reads, stretched
// over the whole image box of the wizard on the real screen.

#include <gtest/gtest.h>

#include "e2e/SetupRun.h"

namespace vlq::e2e {
namespace {

struct PictureCase {
  const char* fixture;
  Rgb color;
  int tolerance;  // JPEG is lossy
};

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, FillsTheImageBox) {
  const PictureCase& c = GetParam();
  SetupCase run(std::string("picture-") + c.fixture);
  run.writeFile("setup.in1", settingsFile("Prova", 0));
  run.copyFixture(c.fixture, "setup.fig");
  const SetupResult result = run.run(
      "screenshot picture\n"
      "click Cm_Esci\n"
      "answer Yes\n");
  ASSERT_FALSE(result.timedOut) << result.dump();
  ASSERT_EQ(result.exitCode, 0u) << result.dump();
  const auto wizard = result.clientOf("F_S");
  ASSERT_TRUE(wizard) << result.dump();
  const BmpImage screen = result.screenshot("picture");
  // Image1 lies at 120, 360 and measures 2505 x 3300 twips; the picture is 16 x 12 pixels, so
  // only a stretched one reaches the corners.
  const int left = wizard->left + pixelsX(120), top = wizard->top + pixelsY(360);
  const int width = pixelsX(120 + 2505) - pixelsX(120), height = pixelsY(360 + 3300) - pixelsY(360);
  for (const auto& [dx, dy] : {std::pair{width / 2, height / 2}, std::pair{3, 3},
                               std::pair{width - 4, height - 4}, std::pair{3, height - 4}}) {
    const Rgb seen = screen.pixel(left + dx, top + dy);
    EXPECT_TRUE(closeTo(seen, c.color, c.tolerance))
        << c.fixture << " at " << dx << "," << dy << ": " << describe(seen);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureTest,
                         ::testing::Values(PictureCase{"picture.bmp", {255, 128, 0}, 0},
                                           PictureCase{"picture.gif", {255, 0, 0}, 0},
                                           PictureCase{"picture.jpg", {0, 128, 0}, 6}),
                         [](const auto& test) {
                           std::string name = test.param.fixture;
                           return name.substr(name.find('.') + 1);
                         });

}  // namespace
}  // namespace vlq::e2e
