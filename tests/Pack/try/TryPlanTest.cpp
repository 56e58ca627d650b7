// The plan of vlq-pack try: the rounds follow the install types that the wizard offers for every
// InstallTypeCount, with one more without extensions when the package has some, and each of them
// again without a person, by a command line of the same answers; each round's walk shows the pages
// that the settings show; a plan with no round fails the try; a leftover is kept only by a rule
// that keeps it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Pack/try/ChangeReasons.h"
#include "Pack/try/PackTry.h"
#include "Pack/try/TryMachine.h"
#include "Pack/try/TryPlan.h"

namespace vlq::pack {
namespace {

namespace fs = std::filesystem;

PackageSettings withTypes(int16_t count, int16_t extensions) {
  PackageSettings settings;
  settings.InstallTypeCount = count;
  settings.InstallTypeCaption1 = "Completa";
  settings.InstallTypeCaption2 = "Minima";
  settings.InstallTypeCaption3 = "Personalizzata";
  settings.ExtensionCount = extensions;
  return settings;
}

TEST(TryPlanTest, RoundsFollowTheWizardsInstallTypes) {
  const Round only{-1, "", false};
  const Round full{0, "Completa", false}, minimal{1, "Minima", false},
      custom{3, "Personalizzata", false};
  // A count of 0 or less than 0 shows no captions: -1 offers three types without them.
  const Round unnamed[] = {{0, "", false}, {1, "", false}, {3, "", false}};
  struct Case {
    int16_t count;
    std::vector<Round> rounds;
  };
  for (const Case& c : {Case{-1, {unnamed[0], unnamed[1], unnamed[2]}}, Case{0, {only}},
                        Case{1, {full, minimal}}, Case{2, {full, minimal, custom}},
                        Case{3, {full, minimal, custom}}, Case{7, {full, minimal, custom}}})
    for (const int16_t extensions : {0, 2}) {
      SCOPED_TRACE(std::to_string(c.count) + " " + std::to_string(extensions));
      std::vector<Round> expected = c.rounds;
      if (extensions > 0) {
        expected.push_back(c.rounds.front());
        expected.back().noExtensions = true;
      }
      for (std::size_t i = 0, walked = expected.size(); i < walked; ++i) {
        expected.push_back(expected[i]);
        expected.back().silent = true;
      }
      EXPECT_EQ(roundsOf(withTypes(c.count, extensions)), expected);
    }
}

// A silent round's command line names the type by its place on the page and leaves the extensions
// out as the walk's check box does; a walked round's has none.
TEST(TryPlanTest, ASilentRoundsCommandLineGivesItsAnswers) {
  struct Case {
    Round round;
    std::vector<std::string> arguments;
    std::string title;
  };
  const Case cases[] = {
      {{0, "Completa", false, false}, {}, "install type \"Completa\""},
      {{-1, "", false, true}, {"/S"}, "the only install, without a person (/S)"},
      {{0, "Completa", false, true},
       {"/S", "/TYPE=1"},
       "install type \"Completa\", without a person (/S /TYPE=1)"},
      {{1, "Minima", true, true},
       {"/S", "/TYPE=2", "/NOEXT"},
       "install type \"Minima\", every extension left out, without a person (/S /TYPE=2 /NOEXT)"},
      {{3, "", false, true}, {"/S", "/TYPE=3"}, "install type \"\", without a person (/S /TYPE=3)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setupArguments(c.round), c.arguments) << c.title;
    EXPECT_EQ(roundTitle(c.round), c.title);
  }
}

TEST(TryPlanTest, TheWalkShowsThePagesOfTheSettings) {
  PackageSettings settings = withTypes(1, 1);
  settings.ShowDescription = true;
  settings.ShowContract = true;
  settings.OfferRestart = true;
  const Walk walk = walkOf(settings, {1, "Minima", true});
  EXPECT_EQ(walk.pages,
            (std::vector<std::string>{"description", "contract (accepted)", "destination folder",
                                      "start-menu group", "install type \"Minima\"",
                                      "extensions (every one left out)", "summary"}));
  EXPECT_EQ(walk.screenshots.front(), "page-1-description");
  EXPECT_EQ(walk.screenshots.back(), "page-7-summary");
  for (const char* step : {"click O_Accetto(0)\n", "click Op_Tipo(1)\n", "check Ch_NoEstensioni\n",
                           "screenshot page-7-summary\nkey Enter\nanswer OK\nanswer No\n"})
    EXPECT_NE(walk.script.find(step), std::string::npos) << step;

  const Walk plain = walkOf(withTypes(0, 0), {});
  EXPECT_EQ(plain.pages,
            (std::vector<std::string>{"destination folder", "start-menu group", "summary"}));
  EXPECT_EQ(plain.script.find("Op_Tipo"), std::string::npos);
  EXPECT_TRUE(plain.script.ends_with("key Enter\nanswer OK\n"));
}

// Machines that no round may ask for.
class NoMachines : public TryMachines {
 public:
  std::unique_ptr<TryMachine> make(const fs::path&, const fs::path&) override {
    ADD_FAILURE() << "a machine was made";
    throw std::runtime_error("no machine");
  }
};

TEST(TryPlanTest, NoRoundIsNothingToTry) {
  const fs::path package = fs::temp_directory_path() / ("vlq-try-plan-" + std::to_string(getpid()));
  fs::create_directories(package);
  std::ofstream(package / "setup.in1", std::ios::binary)
      << "0,\"Prova\",\"1.0\",\"Prova\",\"Prova\"\r\n0\r\n0,0,0\r\n0,\"\",\"\",\"\"\r\n0,0,0\r\n";
  // A package the check finds no error in: the sandbox's setup and an uninstaller.
  std::ofstream(package / "setup", std::ios::binary) << "setup";
  std::ofstream(package / "Un.e", std::ios::binary) << "MZ";
  NoMachines machines;
  std::ostringstream report;
  EXPECT_FALSE(tryPackage(package, std::nullopt, machines, report,
                          [](const PackageSettings&) { return std::vector<Round>(); }));
  EXPECT_EQ(report.str(), "FAILED: nothing to try\n");
  fs::remove_all(package);
}

TEST(TryPlanTest, OnlyTheRulesOfUnloggedChangesKeepALeftover) {
  EXPECT_FALSE(keptByRule(ChangeRule::NamedByLog));
  EXPECT_FALSE(keptByRule(ChangeRule::NotNamed));
  for (const ChangeRule rule : {ChangeRule::PutBack, ChangeRule::SharedUninstaller,
                                ChangeRule::SetupValue, ChangeRule::AssociationType})
    EXPECT_TRUE(keptByRule(rule)) << ruleText(rule);
}

}  // namespace
}  // namespace vlq::pack
