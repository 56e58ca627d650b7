// The side picture (setup.fig) in each format that the platform's picture loader reads, stretched
// over the whole image box of the wizard on the real screen; none for a picture that is not whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/SetupRun.h"
#include "platform/ExitCodes.h"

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
  ASSERT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::UserQuit)) << result.dump();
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

// 100 bytes whose header claims 3000 x 3000 pixels at 32 bits.
std::string claimingTooMuch() {
  std::string b(100, '\0');
  const auto put = [&](std::size_t at, uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>(value >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, 100);  // the file's size
  put(10, 54);  // where the rows begin
  put(14, 40);  // the header's size
  put(18, 3000);
  put(22, 3000);
  put(26, 1 | 32 << 16);  // one plane, 32 bits
  return b;
}

// A setup.fig that is not a whole picture leaves the image box empty, as a file that is not a
// picture does: one that claims too much, and a picture cut short.
TEST(PictureTest, APictureThatIsNotWholeLeavesTheImageBoxEmpty) {
  for (const bool cutShort : {false, true}) {
    SCOPED_TRACE(cutShort ? "cut short" : "claims too much");
    SetupCase run(cutShort ? "picture-cut-short" : "picture-claims-too-much");
    run.writeFile("setup.in1", settingsFile("Prova", 0));
    run.copyFixture("picture.bmp", "setup.fig");
    if (cutShort) {
      std::ifstream whole(run.folder() + "setup.fig", std::ios::binary);
      const std::string bytes{std::istreambuf_iterator<char>(whole), {}};
      whole.close();
      run.writeFile("setup.fig", bytes.substr(0, bytes.size() / 2));
    } else {
      run.writeFile("setup.fig", claimingTooMuch());
    }
    const SetupResult result = run.run("screenshot picture\nclick Cm_Esci\nanswer Yes\n");
    ASSERT_FALSE(result.timedOut) << result.dump();
    ASSERT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::UserQuit)) << result.dump();
    const auto wizard = result.clientOf("F_S");
    ASSERT_TRUE(wizard) << result.dump();
    const BmpImage screen = result.screenshot("picture");
    // The wizard's grey where Image1 (120, 360; 2505 x 3300 twips) would show the picture.
    for (const auto& [x, y] : {std::pair{120 + 2505 / 2, 360 + 3300 / 2}, std::pair{200, 440}}) {
      const Rgb seen = screen.pixel(wizard->left + pixelsX(x), wizard->top + pixelsY(y));
      EXPECT_EQ(seen, (Rgb{192, 192, 192})) << describe(seen);
    }
  }
}

}  // namespace
}  // namespace vlq::e2e
