// The backdrop: the bands of every colour scheme, the wizard shown by the first Resize only.

#include <gtest/gtest.h>

#include <cmath>

#include "Setup/wizard/SetupTestRun.h"
#include "forms/Application.h"
#include "platform/ExitCodes.h"

namespace vlq::test {
namespace {

constexpr int kScreenWidth = 1024;  // the script host's screen
constexpr int kScreenHeight = 768;

// Plays a whole run that quits at the first page and hands back the finished run, so that the
// caller can still look at the backdrop's drawing and the transcript.
SetupTestRun runWithScheme(const std::string& scheme) {
  SettingsFields f;
  f.BackdropScheme = scheme;
  PackageFiles package;
  package.settings = f.file();
  SetupTestRun run(package);
  EXPECT_EQ(run.run("key Escape\nanswer Yes\n"), exitcode::UserQuit);
  return run;
}

TEST(Backdrop, BandsOfEveryScheme) {
  struct Case {
    const char* scheme;
    forms::Color top, middle, lastVisible;  // bands 0, 100 and 199
  };
  // A lit channel starts at 255 and loses one per band, so band 100 has 155 and band 199 has 56;
  // an unlit channel stays at 0 throughout.
  const Case cases[] = {
      {"0", forms::rgb(0, 0, 255), forms::rgb(0, 0, 155), forms::rgb(0, 0, 56)},
      {"1", forms::rgb(255, 0, 0), forms::rgb(155, 0, 0), forms::rgb(56, 0, 0)},
      {"2", forms::rgb(0, 255, 0), forms::rgb(0, 155, 0), forms::rgb(0, 56, 0)},
      {"3", forms::rgb(255, 0, 255), forms::rgb(155, 0, 155), forms::rgb(56, 0, 56)},
      {"4", forms::rgb(255, 255, 0), forms::rgb(155, 155, 0), forms::rgb(56, 56, 0)},
      {"5", forms::rgb(0, 255, 255), forms::rgb(0, 155, 155), forms::rgb(0, 56, 56)},
      {"6", forms::rgb(255, 255, 255), forms::rgb(155, 155, 155), forms::rgb(56, 56, 56)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scheme);
    SetupTestRun run = runWithScheme(c.scheme);
    const auto& bands = run.backdrop().drawing();
    // Stops the test here on a wrong count, because the checks below index up to band 200.
    ASSERT_EQ(bands.size(), 201u);
    EXPECT_EQ(bands[0].color, c.top);
    EXPECT_EQ(bands[100].color, c.middle);
    EXPECT_EQ(bands[199].color, c.lastVisible);
    // Band i covers 2i to 2i + 2 of a scale 400 high, from x = 1 across the window; band 199
    // reaches the bottom, band 200 lies below it.
    for (const int i : {0, 1, 100, 199, 200}) {
      // 768 / 400 gives 1.92 pixels a unit. Band 1 runs from 3.84 to 7.68, rounded to 4 and 8;
      // band 199 runs from 764.16, rounded to 764, to 768. Rounding each edge from the scale, not
      // adding up rounded heights, leaves no gaps between bands.
      const double unit = kScreenHeight / 400.0;
      EXPECT_EQ(bands[i].top, std::lround(2 * i * unit)) << i;
      EXPECT_EQ(bands[i].bottom, std::lround((2 * i + 2) * unit)) << i;
      EXPECT_EQ(bands[i].left, 1);
      EXPECT_EQ(bands[i].right, kScreenWidth);
    }
    EXPECT_EQ(bands[199].bottom, kScreenHeight);
    EXPECT_GE(bands[200].top, kScreenHeight);
  }
}

TEST(Backdrop, SchemeOutsideTheRangeLeavesItWhite) {
  // Schemes 0 to 6 have bands, so 7 and -1 lie just beyond either end. The title and the wizard
  // must still appear as usual.
  for (const char* scheme : {"7", "-1", "32767"}) {
    SCOPED_TRACE(scheme);
    SetupTestRun run = runWithScheme(scheme);
    EXPECT_TRUE(run.backdrop().drawing().empty());
    EXPECT_EQ(run.backdrop().backColor, forms::kWhite);
    EXPECT_EQ(run.backdrop().Label1.caption(), "SetUp di Demo 2.1");
    EXPECT_EQ(run.transcriptLines("show F_S modal").size(), 1u);
  }
}

// Raises a second Resize of the backdrop while the wizard is shown.
class ResizingHost : public forms::Host {
 public:
  // Holds a reference only, so the inner host must outlive this one. Calls are passed on
  // unchanged, with extra work done in runModal alone.
  ResizingHost(forms::Host& inner) : inner_(inner) {}
  // Must be set before the program runs, since runModal dereferences it. It cannot be a
  // constructor argument because the program itself is built with this host.
  SetupProgram* program = nullptr;
  bool wizardVisibleAtResize = false;

  void formLoaded(forms::Form& f) override { inner_.formLoaded(f); }
  void formUnloaded(forms::Form& f) override { inner_.formUnloaded(f); }
  void formShown(forms::Form& f) override { inner_.formShown(f); }
  void formHidden(forms::Form& f) override { inner_.formHidden(f); }
  void runModal(forms::Form& f) override {
    // Other modal forms go straight through. The cast compares both addresses as the same base
    // type.
    if (&f == static_cast<forms::Form*>(&program->wizard())) {
      // Noted before the resize and before the inner host plays the script, so it records the
      // wizard's state at the very moment the second Resize arrives.
      wizardVisibleAtResize = f.visible();
      program->backdrop().resized(800, 600);
    }
    inner_.runModal(f);
  }
  void formChanged(forms::Form& f) override { inner_.formChanged(f); }
  void controlChanged(forms::Control& c) override { inner_.controlChanged(c); }
  int messageBox(const std::string& p, int s, const std::string& t) override {
    return inner_.messageBox(p, s, t);
  }

 private:
  forms::Host& inner_;
};

TEST(Backdrop, ASecondResizeRepaintsAndOpensNoSecondWizard) {
  SetupTestRun run;
  forms::Transcript transcript;
  forms::ScriptHost scriptHost(forms::Script::parse("key Escape\nanswer Yes\n"), transcript);
  ResizingHost host(scriptHost);
  SetupProgram program(run.machine().platform(), host);
  host.program = &program;
  EXPECT_EQ(program.run(), exitcode::UserQuit);

  // Without this the test could pass with the resize raised too early or not at all.
  EXPECT_TRUE(host.wizardVisibleAtResize);
  int wizards = 0;
  // The comparison adds 1 for each matching line, 0 for the others.
  for (const std::string& line : transcript.lines()) wizards += line == "show F_S modal";
  EXPECT_EQ(wizards, 1);
  const auto& bands = program.backdrop().drawing();
  ASSERT_EQ(bands.size(), 201u);  // the old drawing replaced, not added to
  // The bands follow the new size: 600 / 400 gives 1.5 pixels a unit, and band 199 ends at 400 *
  // 1.5 = 600.
  EXPECT_EQ(bands[0].right, 800);
  EXPECT_EQ(bands[199].bottom, 600);
  // Both script steps were used up, so the one wizard took the Escape and its question the Yes.
  EXPECT_TRUE(scriptHost.script().empty());
}

TEST(Backdrop, Design) {
  SetupTestRun run;
  run.startUp();
  F_Principale& b = run.backdrop();
  EXPECT_EQ(b.caption(), "VLQ-Setup");
  EXPECT_EQ(b.windowState, forms::WindowState::Maximized);
  EXPECT_EQ(b.borderStyle, forms::BorderStyle::None);
  EXPECT_EQ(b.Label1.font.name, "Arial");
  EXPECT_EQ(b.Label1.font.size, 36);
  EXPECT_TRUE(b.Label1.autoSize);
  EXPECT_FALSE(b.Frame1.visible());
  // Compares addresses, so the control must sit in this very frame; with Frame1 hidden at the
  // start, the progress controls inside it are out of sight too.
  EXPECT_EQ(&b.T_R.parent(), static_cast<forms::Container*>(&b.Frame1));
  EXPECT_EQ(&b.L_R.parent(), static_cast<forms::Container*>(&b.Frame1));
}

}  // namespace
}  // namespace vlq::test
