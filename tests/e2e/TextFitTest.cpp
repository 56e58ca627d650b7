// The faces that the forms name are on the machine, and every text of the installer's forms fits
// its control on the real windows, laid out in them: each wizard page, the about box, the
// overwrite dialog and the progress panel of the sample package's install, each control's text
// measured by the host as it lays it out.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e/DemoInstall.h"
#include "forms/win32/Handles.h"

namespace vlq::e2e {
namespace {

struct Fit {
  int needsWidth = 0, needsHeight = 0, hasWidth = 0, hasHeight = 0;
};

// The host's lines "text <form> <control> needs=WxH has=WxH", by "form control"; a control
// measured again keeps its last line.
std::map<std::string, Fit> measuredTexts(const SetupResult& result) {
  std::map<std::string, Fit> fits;
  for (const std::string& line : result.linesStartingWith("text ")) {
    std::istringstream in(line.substr(5));
    std::string form, control;
    Fit fit;
    char x = 0;
    in >> form >> control;
    in.ignore(7);  // " needs="
    in >> fit.needsWidth >> x >> fit.needsHeight;
    in.ignore(5);  // " has="
    in >> fit.hasWidth >> x >> fit.hasHeight;
    EXPECT_TRUE(in) << line;
    fits[form + " " + control] = fit;
  }
  return fits;
}

// The controls whose texts are measured, by form.
const std::map<std::string, std::vector<std::string>> kTexts = {
    {"F_S",
     {"Label1",       "Cm_Dietro",    "Cm_Avanti",       "Cm_Esci",    "Cm_About",   "Fr(0)",
      "Fr(1)",        "Fr(2)",        "Fr(3)",           "Fr(4)",      "Fr(5)",      "Fr(6)",
      "O_Accetto(0)", "O_Accetto(1)", "Label2",          "L_Dir",      "Label4",     "T_NomeGruppo",
      "Label6",       "Label7",       "Op_Tipo(0)",      "Op_Tipo(1)", "Op_Tipo(3)", "Label8",
      "O_Est(0)",     "O_Est(1)",     "Ch_NoEstensioni", "Label3",     "Label5"}},
    {"F_Informazioni", {"Label1", "Label2", "Label3"}},
    {"F_File", {"Label1", "Label2", "Label3", "Command1(0)", "Command1(1)", "Command1(2)"}},
    {"F_Principale", {"Label1", "T_R", "L_R"}},
};

// The summary's four lines take six in the box's 4695 x 1095 twips: the folder and the group lines
// wrap, and the last lines are cut off at its foot, as the system's edit box does.
const std::set<std::string> kTooSmallByDesign = {"F_Principale T_R"};

// The machine has the faces that the forms name, as Windows has them: each is given under its own
// name, and Courier New is of fixed pitch, Arial Narrow narrower than Arial.
TEST(TextFitTest, TheFacesThatTheFormsNameAreThere) {
  using forms::win32::GdiObject;
  using forms::win32::Selected;
  using forms::win32::WindowDc;
  struct Face {
    std::string name;
    TEXTMETRICA metrics{};
    long width = 0;  // of "Installazione"
  };
  const auto measure = [](const char* face) {
    const WindowDc screen(nullptr);
    const GdiObject<HFONT> font(CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                            ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
    const Selected selected(screen.get(), font.get());
    Face given;
    char name[LF_FACESIZE] = {};
    GetTextFaceA(screen.get(), sizeof name, name);
    given.name = name;
    GetTextMetricsA(screen.get(), &given.metrics);
    SIZE extent{};
    GetTextExtentPoint32A(screen.get(), "Installazione", 13, &extent);
    given.width = extent.cx;
    return given;
  };
  const Face arial = measure("Arial"), narrow = measure("Arial Narrow"),
             courier = measure("Courier New");
  EXPECT_EQ(arial.name, "Arial");
  EXPECT_EQ(narrow.name, "Arial Narrow");
  EXPECT_EQ(courier.name, "Courier New");
  EXPECT_LT(narrow.width * 10, arial.width * 9) << narrow.width << " " << arial.width;
  // The flag set means a variable pitch.
  EXPECT_EQ(courier.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0)
      << int{courier.metrics.tmPitchAndFamily};
}

TEST_F(DemoInstallTest, EveryTextOfTheFormsFitsItsControl) {
  SetupCase run("text-fit");
  run.copyDemoPackage();
  // A file that is there already brings the overwrite dialog over the progress panel.
  std::ofstream(f_.windows + "vlqdemo.ini", std::ios::binary) << "[prima]\r\n";
  // Each page is measured once it has been in front (its controls have windows from then on), the
  // group gets the name that the fixture removes, and the overwrite dialog's measure comes with the
  // progress panel's behind it.
  const std::string toGroupPage =
      "measure F_S\nkey Enter\nclick O_Accetto(0)\nmeasure F_S\nkey Enter\nmeasure F_S\n"
      "key Enter\nmeasure F_S\n";
  const std::string toInstall =
      "key Enter\nmeasure F_S\nkey Enter\nmeasure F_S\nkey Enter\nmeasure F_S\n"
      "click Cm_About\nmeasure F_Informazioni\nclose\nkey Enter\n"
      "measure F_File\nmeasure F_Principale\nscreenshot overwrite\n"
      "click Command1(0)\nanswer Yes\nanswer OK\n";
  const SetupResult result =
      run.run(toGroupPage + "type T_NomeGruppo " + kGroup + "\n" + toInstall);
  ASSERT_FALSE(result.timedOut) << result.dump();
  ASSERT_EQ(result.exitCode, 0u) << result.dump();
  const std::map<std::string, Fit> fits = measuredTexts(result);
  for (const auto& [form, controls] : kTexts)
    for (const std::string& control : controls) {
      const std::string name = form + " " + control;
      const auto it = fits.find(name);
      if (it == fits.end()) {
        ADD_FAILURE() << name << " was not measured";
        continue;
      }
      if (kTooSmallByDesign.count(name)) continue;
      const Fit& fit = it->second;
      EXPECT_TRUE(fit.needsWidth <= fit.hasWidth && fit.needsHeight <= fit.hasHeight)
          << name << " needs " << fit.needsWidth << "x" << fit.needsHeight << ", has "
          << fit.hasWidth << "x" << fit.hasHeight;
    }
}

}  // namespace
}  // namespace vlq::e2e
