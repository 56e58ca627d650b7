// The existing start-menu groups listed at start-up.

#include <gtest/gtest.h>

#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/wizard/SetupTestRun.h"

namespace vlq::test {
namespace {

const std::string kPrograms = "C:\\WINDOWS\\Menu Avvio\\Programmi\\";

TEST(StartMenuGroups, FoldersOnlyInTheirOrder) {
  // Created in different orders, so that the folder's own order cannot give the list's.
  const std::vector<std::vector<std::string>> creationOrders = {
      {"Zeta", "alfa", "Beta", "alfabeto"}, {"alfabeto", "Beta", "alfa", "Zeta"}};
  // Each order gets a machine of its own, so no folder from the previous round is left to be
  // listed.
  for (const auto& order : creationOrders) {
    SetupTestRun run;
    for (const std::string& name : order) run.machine().makeFolder(kPrograms + name);
    // Hidden and system folders are missing from the expected list, as are the shortcut beside the
    // groups and whatever lies inside Zeta: only plain folders directly under Programmi count.
    run.machine().makeFolder(kPrograms + "Nascosta", fileattr::Hidden);
    run.machine().makeFolder(kPrograms + "Di sistema", fileattr::System);
    run.machine().writeFile(kPrograms + "Accessori.lnk", "L");
    run.machine().writeFile(kPrograms + "Zeta\\Dentro.lnk", "L");
    run.machine().makeFolder(kPrograms + "Zeta\\Sotto");
    // The list is filled during the start-up, so the folders have to exist by now.
    run.startUp();
    // The fresh machine's own folder "Esecuzione automatica" is listed too.
    EXPECT_EQ(
        run.wizard().List_avvio.items(),
        (std::vector<std::string>{"alfabeto", "alfa", "Beta", "Esecuzione automatica", "Zeta"}));
  }
}

TEST(StartMenuGroups, WithoutAProgramsFolderTheListStaysEmpty) {
  struct Case {
    const char* what;
    uint32_t type;
    std::string value;
  };
  // The first value names the folder that a new machine does have, so its type alone must keep the
  // list empty. The other two have the right type but lead to no folder.
  const Case cases[] = {
      {"a value that is not REG_SZ", regtype::ExpandSz, "C:\\WINDOWS\\Menu Avvio\\Programmi"},
      {"a folder that does not exist", regtype::Sz, "C:\\Nessuna"},
      {"an empty value", regtype::Sz, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupTestRun run;
    Registry& registry = run.machine().platform().registry;
    RegKeyHandle key(registry);
    ASSERT_EQ(registry.openKey(regroot::CurrentUser, kShellFoldersKey, 0, regaccess::AllButDelete,
                               key.out()),
              0u);
    // Replaces the Programs value before the start-up reads it; the key is closed again first.
    ASSERT_EQ(registry.setValue(key.get(), "Programs", 0, c.type, textData(c.value)), 0u);
    key.close();
    run.startUp();
    EXPECT_TRUE(run.wizard().List_avvio.items().empty());
    EXPECT_EQ(run.wizard().T_NomeGruppo.text(), "Gruppo Demo");  // the steps before it ran
  }
}

}  // namespace
}  // namespace vlq::test
