// Whole runs of setup under the script host: a walk over every page to the install run.

#include <gtest/gtest.h>

#include <vector>

#include "Setup/wizard/SetupTestRun.h"

namespace vlq::test {
namespace {

TEST(SetupScriptRun, WalksEveryPageToTheInstallRun) {
  SettingsFields f;
  f.ExtensionCount = "2";
  PackageFiles package;
  package.settings = f.file();
  package.picture = smallBitmap();
  package.extensions =
      "1,\".dmo\",\"Documento\",0,6,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n"
      "1,\".abc\",\"Altro\",0,6,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  SetupTestRun run(package);
  run.machine().makeFolder("C:\\WINDOWS\\Menu Avvio\\Programmi\\Accessori");
  const int code = run.run(
      "key Enter\n"
      "click O_Accetto(0)\n"
      "key Enter\n"
      "folder Dir1 c:\\\n"
      "key Enter\n"
      "pick List_avvio \"Accessori\"\n"
      "key Enter\n"
      "click Op_Tipo(3)\n"
      "key Enter\n"
      "pick ListEstensioni \".dmo\"\n"
      "click O_Est(1)\n"
      "check Ch_NoEstensioni\n"
      "key Enter\n"
      "key Enter\n"
      "answer OK\n");
  ASSERT_FALSE(run.failure) << run.failure->message;
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(run.host().script().empty());

  EXPECT_EQ(run.transcriptLines("show"),
            (std::vector<std::string>{"show F_Principale", "show F_S modal"}));
  EXPECT_EQ(run.transcriptLines("page F_S"),
            (std::vector<std::string>{"page F_S Fr(0)", "page F_S Fr(1)", "page F_S Fr(2)",
                                      "page F_S Fr(3)", "page F_S Fr(4)", "page F_S Fr(5)",
                                      "page F_S Fr(6)"}));
  // The install run hid the wizard and ended with its completion message.
  EXPECT_EQ(run.transcriptLines("hide"), std::vector<std::string>{"hide F_S"});
  ASSERT_EQ(run.transcriptLines("msgbox").size(), 1u);
  EXPECT_EQ(run.transcriptLines("msgbox")[0].rfind("msgbox title=\"Installazione Completata\"", 0),
            0u);

  // The choices stay in the controls, for the install run.
  const F_S& w = run.wizard();
  EXPECT_EQ(run.state().CurrentPage, 7);
  EXPECT_EQ(w.L_Dir.caption(), "c:\\Demo\\");
  EXPECT_EQ(w.T_NomeGruppo.text(), "Accessori");
  EXPECT_TRUE(w.Op_Tipo(3).value());
  EXPECT_FALSE(w.Op_Tipo(0).value());
  EXPECT_EQ(w.ListEstensioni.items(), (std::vector<std::string>{".abc", ".dmo"}));
  EXPECT_EQ(run.state().ExtensionSelected, (std::vector<bool>{true, false}));
  EXPECT_EQ(w.Ch_NoEstensioni.value(), 1);
  EXPECT_EQ(w.Image1.picture(), smallBitmap());
  // The run read the choices: the program folder under c:\ with its log, the group in the
  // summary; the extensions were left alone.
  EXPECT_TRUE(run.backdrop().Frame1.visible());
  EXPECT_NE(run.backdrop().T_R.text().find("Nome Gruppo nel menu di Avvio: Accessori"),
            std::string::npos);
  EXPECT_EQ(run.machine()
                .platform()
                .fileSystem.readFile("c:\\Demo\\UnInstall.VLQUninstall")
                .substr(0, 11),
            "dc:\\Demo\\\r\n");
}

TEST(SetupScriptRun, AScriptThatEndsEarlyIsAFailureOfTheRun) {
  SetupTestRun run;
  EXPECT_EQ(run.run("key Enter\n"), -1);
  ASSERT_TRUE(run.failure);
  EXPECT_NE(run.failure->message.find("F_S waits"), std::string::npos) << run.failure->message;
}

TEST(SetupScriptRun, ManyRunsInOneProcessShareNothing) {
  // Two programs over two machines, one after the other and interleaved with each other's
  // state: each keeps its own.
  SettingsFields a, b;
  a.ProgramName = "\"Primo\"";
  b.ProgramName = "\"Secondo\"";
  b.ShowDescription = "0";
  PackageFiles pa, pb;
  pa.settings = a.file();
  pb.settings = b.file();
  SetupTestRun first(pa), second(pb);
  first.startUp();
  second.startUp();
  EXPECT_EQ(first.wizard().caption(), "Installazione di Primo");
  EXPECT_EQ(second.wizard().caption(), "Installazione di Secondo");
  EXPECT_EQ(first.state().CurrentPage, 0);
  EXPECT_EQ(second.state().CurrentPage, 1);
}

}  // namespace
}  // namespace vlq::test
