// The extension list read at start-up from setup.es, and the handlers of page Fr(5).

#include <gtest/gtest.h>

#include <vector>

#include "Setup/wizard/SetupTestRun.h"

namespace vlq::test {
namespace {

// A record of setup.es: target, extension, then the other nine fields as written.
std::string record(const std::string& target, const std::string& extension,
                   const std::string& rest = "\"Tipo\",0,6,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"") {
  // The target goes in bare and the extension quoted: "1" and ".txt" give 1,".txt","Tipo",0,6 and
  // so on, eleven fields in all. A caller that passes its own rest must supply all nine remaining
  // fields.
  return target + ",\"" + extension + "\"," + rest + "\r\n";
}

// The count goes to the settings and the records to setup.es, independently, so that a test can
// make them disagree; nullopt stands for a package without the file. Only the start-up is done, no
// script is played.
SetupTestRun startWithExtensions(const std::string& count, const std::optional<std::string>& file) {
  SettingsFields f;
  f.ExtensionCount = count;
  PackageFiles package;
  package.settings = f.file();
  package.extensions = file;
  SetupTestRun run(package);
  run.startUp();
  return run;
}

TEST(ExtensionList, ReadAtStartUp) {
  struct Case {
    const char* what;
    std::string count;
    std::optional<std::string> file;
    std::vector<std::string> entries;  // ListEstensioni, in its sorted order
    std::vector<std::string> names;    // column 1 of each row of ExtensionTable
  };
  // The count sizes the table, while the list takes records up to the end of the file: count 1
  // with .uno, .due, .uno gives one row but two list entries. Sorting ignores letter case, as .abc
  // comes before .Doc, yet the duplicate check respects it, so .XYZ and .xyz both stay. With a
  // count of 0 or less the file adds nothing to either.
  const Case cases[] = {
      {"sorted whatever the file's order",
       "3",
       record("1", ".txt") + record("2", ".Doc") + record("3", ".abc"),
       {".abc", ".Doc", ".txt"},
       {".txt", ".Doc", ".abc"}},
      {"a duplicate is listed once, every row kept",
       "3",
       record("1", ".dmo") + record("2", ".xyz") + record("3", ".dmo"),
       {".dmo", ".xyz"},
       {".dmo", ".xyz", ".dmo"}},
      {"letter case makes two entries",
       "2",
       record("1", ".XYZ") + record("2", ".xyz"),
       {".XYZ", ".xyz"},
       {".XYZ", ".xyz"}},
      {"records beyond the count join the list only",
       "1",
       record("1", ".uno") + record("2", ".due") + record("3", ".uno"),
       {".due", ".uno"},
       {".uno"}},
      {"fewer records than the count leave empty rows",
       "4",
       record("1", ".uno") + record("2", ".due"),
       {".due", ".uno"},
       {".uno", ".due", "", ""}},
      {"blank lines after the last record end the file",
       "2",
       record("1", ".uno") + "\r\n\r\n  \r\n",
       {".uno"},
       {".uno", ""}},
      {"no setup.es", "2", std::nullopt, {}, {"", ""}},
      {"count 0 reads nothing", "0", record("1", ".uno"), {}, {}},
      {"a negative count reads nothing", "-1", record("1", ".uno"), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupTestRun run = startWithExtensions(c.count, c.file);
    const SetupState& s = run.state();
    EXPECT_EQ(run.wizard().ListEstensioni.items(), c.entries);
    std::vector<std::string> names;
    // Rows keep the file's order, unlike the list, so a list index must not be used as a row
    // index.
    for (const ExtensionRow& row : s.ExtensionTable) names.push_back(row[extcol::Name]);
    EXPECT_EQ(names, c.names);
    // There is one flag per list entry, not per table row, and each starts as true: count 4 with
    // two records gives four rows but two flags.
    EXPECT_EQ(s.ExtensionSelected, std::vector<bool>(c.entries.size(), true));
  }
}

TEST(ExtensionList, EveryFieldIsStoredAsText) {
  // The first record mixes the forms: spaces before a field are skipped, 06 unquoted becomes 6,
  // four quote marks in a row give an empty text and not a quote mark, and the two closing commas
  // yield two empty fields. The second has "06" in quotes, which keeps its zero.
  SetupTestRun run = startWithExtensions(
      "2",
      "7, \".dmo\",\"Documento, Demo\",  2,06,\"Apri\",\"\"\"\",\"Stampa\",/p,,\r\n"
      "8,\".two\",\"\",\"3\",\"06\",\"\",\"\",\"\",\"\",\"V3\",\"-x %1\"\r\n");
  const auto& table = run.state().ExtensionTable;
  ASSERT_EQ(table.size(), 2u);
  // A bare number gives its digits (06 gives 6), a quoted one keeps its text, an empty field the
  // empty text; a quoted field may hold commas.
  EXPECT_EQ(table[0], (ExtensionRow{"7", ".dmo", "Documento, Demo", "2", "6", "Apri", "", "Stampa",
                                    "/p", "", ""}));
  EXPECT_EQ(table[1], (ExtensionRow{"8", ".two", "", "3", "06", "", "", "", "", "V3", "-x %1"}));
}

TEST(ExtensionPage, OptionButtonsShowAndSetTheFlagOfTheSelectedEntry) {
  SetupTestRun run =
      startWithExtensions("3", record("1", ".c") + record("2", ".a") + record("3", ".b"));
  F_S& w = run.wizard();
  // A reference to the live flags, so each check below sees what the handlers have just written.
  std::vector<bool>& flags = run.state().ExtensionSelected;
  ASSERT_EQ(w.ListEstensioni.items(), (std::vector<std::string>{".a", ".b", ".c"}));
  EXPECT_EQ(w.ListEstensioni.listIndex(), -1);
  // With nothing selected there is no entry whose flag the buttons could set, so both start
  // disabled.
  EXPECT_FALSE(w.O_Est(0).enabled());
  EXPECT_FALSE(w.O_Est(1).enabled());

  struct Action {
    const char* what;
    std::function<void()> act;
    std::vector<bool> flags;
    int selectedOption;  // which of O_Est is selected, -1 none
  };
  // The steps build on each other and must stay in this order. Indexes follow the sorted list, so
  // .b is entry 1 although it is the last record of the file. Selecting an entry only shows its
  // flag, option 0 for true and option 1 for false; clicking an option writes it. Hence .b still
  // shows option 1 after a detour over .a.
  const Action actions[] = {
      {"select .b", [&] { w.ListEstensioni.setListIndex(1); }, {true, true, true}, 0},
      {"do not associate .b", [&] { w.O_Est(1).click(); }, {true, false, true}, 1},
      {"select .a", [&] { w.ListEstensioni.setListIndex(0); }, {true, false, true}, 0},
      {"select .b again", [&] { w.ListEstensioni.setListIndex(1); }, {true, false, true}, 1},
      {"no extension at all changes no flag",
       [&] { w.Ch_NoEstensioni.setValue(1); },
       {true, false, true},
       1},
      {"associate .b again", [&] { w.O_Est(0).click(); }, {true, true, true}, 0},
      {"Associa once more keeps the flag", [&] { w.O_Est(0).click(); }, {true, true, true}, 0},
      {"select .c, do not associate",
       [&] {
         // The selection must come first, because the click changes the flag of whichever entry is
         // selected at that time.
         w.ListEstensioni.setListIndex(2);
         w.O_Est(1).click();
       },
       {true, true, false},
       1},
  };
  for (const Action& a : actions) {
    a.act();
    EXPECT_EQ(flags, a.flags) << a.what;
    // Once an entry has been selected the buttons stay enabled, even after Ch_NoEstensioni is
    // ticked.
    EXPECT_TRUE(w.O_Est(0).enabled() && w.O_Est(1).enabled()) << a.what;
    EXPECT_EQ(w.O_Est(0).value(), a.selectedOption == 0) << a.what;
    EXPECT_EQ(w.O_Est(1).value(), a.selectedOption == 1) << a.what;
  }
  // The later clicks on the option buttons did not clear the check box, so the two settings are
  // independent on this page.
  EXPECT_EQ(w.Ch_NoEstensioni.value(), 1);
}

TEST(ExtensionPage, Design) {
  SetupTestRun run;
  run.startUp();
  F_S& w = run.wizard();
  // The flags go by list position, so the expectations of the tests above rest on this sorting.
  EXPECT_TRUE(w.ListEstensioni.sorted);
  EXPECT_FALSE(w.List_avvio.sorted);
  EXPECT_EQ(w.ListEstensioni.toolTip,
            "Clicca su una estensione per decidere se associarla o meno a questo programma");
  EXPECT_EQ(w.O_Est(0).caption(), "Associa");
  EXPECT_EQ(w.O_Est(1).caption(), "NON Associare");
  EXPECT_EQ(w.Ch_NoEstensioni.caption(), "Non Associare alcuna estensione");
  EXPECT_EQ(w.Ch_NoEstensioni.value(), 0);
  EXPECT_EQ(&w.O_Est(0).parent(), static_cast<forms::Container*>(&w.Fr(5)));
}

}  // namespace
}  // namespace vlq::test
