// The backdrop on the real screen: its gradient, read back from a screenshot, and the caption of
// the wizard's window in front of it.

#include <gtest/gtest.h>

#include "e2e/SetupRun.h"
#include "platform/ExitCodes.h"

namespace vlq::e2e {
namespace {

struct SchemeCase {
  int scheme;
  Rgb top;     // the first row
  Rgb middle;  // the row at half the height: band 100
  Rgb bottom;  // the last row: band 199
};

class BackdropTest : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(BackdropTest, PaintsTheBandsOfItsSchemeBehindTheWizard) {
  const SchemeCase& c = GetParam();
  SetupCase run("backdrop-scheme-" + std::to_string(c.scheme));
  run.writeFile("setup.in1", settingsFile("Prova Sfondo", c.scheme));
  const SetupResult result = run.run(
      "screenshot backdrop\n"
      "click Cm_Esci\n"
      "answer Yes\n");
  ASSERT_FALSE(result.timedOut) << result.dump();
  ASSERT_EQ(result.exitCode, static_cast<unsigned long>(exitcode::UserQuit)) << result.dump();
  // The wizard's real window title.
  EXPECT_EQ(
      result.linesStartingWith("window F_S caption=\"Installazione di Prova Sfondo\" ").size(), 1u)
      << result.dump();

  const BmpImage screen = result.screenshot("backdrop");
  const auto backdrop = result.clientOf("F_Principale");
  ASSERT_TRUE(backdrop) << result.dump();
  ASSERT_GT(backdrop->height, 100);
  const auto wizard = result.clientOf("F_S");
  ASSERT_TRUE(wizard) << result.dump();
  // Columns left and right of the wizard, clear of the title.
  const int right = backdrop->left + backdrop->width - 10;
  for (const int x : {wizard->left - 20, right}) {
    const Rgb top = screen.pixel(x, backdrop->top);
    const Rgb middle = screen.pixel(x, backdrop->top + backdrop->height / 2);
    const Rgb bottom = screen.pixel(x, backdrop->top + backdrop->height - 1);
    EXPECT_TRUE(closeTo(top, c.top, 1)) << "x " << x << ": top " << describe(top);
    EXPECT_TRUE(closeTo(middle, c.middle, 1)) << "x " << x << ": middle " << describe(middle);
    EXPECT_TRUE(closeTo(bottom, c.bottom, 1)) << "x " << x << ": bottom " << describe(bottom);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, BackdropTest,
    ::testing::Values(SchemeCase{0, {0, 0, 255}, {0, 0, 155}, {0, 0, 56}},
                      SchemeCase{3, {255, 0, 255}, {155, 0, 155}, {56, 0, 56}},
                      SchemeCase{6, {255, 255, 255}, {155, 155, 155}, {56, 56, 56}},
                      // Outside 0 to 6: no band, the white background.
                      SchemeCase{7, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}),
    [](const auto& test) { return "Scheme" + std::to_string(test.param.scheme); });

}  // namespace
}  // namespace vlq::e2e
