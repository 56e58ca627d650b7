// The real setup.exe run without a person on the Wine machine, as an administrator's script runs
// it: setup.exe /S with options makes what the walked wizard makes with the same answers, log
// line for log line and file for file, and writes the record of the run; options it cannot follow
// end it with exit code 9 and nothing made.

#include <gtest/gtest.h>

#include <string>

#include "e2e/DemoInstall.h"

namespace vlq::e2e {
namespace {

// The registry values of the uninstall entry and of the associations that a run of the demo
// package writes.
std::vector<std::optional<RegistryValue>> writtenValues() {
  std::vector<std::optional<RegistryValue>> values;
  for (const char* name : {"UninstallString", "DisplayName"})
    values.push_back(registryValue(HKEY_LOCAL_MACHINE, kUninstallKey, name));
  for (const char* key : {".txt", ".vdm", "vdmfileA\\Shell\\Apri\\command"})
    values.push_back(registryValue(HKEY_CLASSES_ROOT, key, ""));
  return values;
}

class SilentInstallTest : public DemoInstallTest {};

TEST_F(SilentInstallTest, MakesWhatTheWalkedWizardMakes) {
  SetupCase walked("silent-walked");
  walked.copyDemoPackage();
  install(walked, "answer OK\n");
  const Lines walkedLog = logLines(log());
  const auto walkedValues = writtenValues();
  ASSERT_FALSE(walkedLog.empty());
  // The machine as the walked run found it: the install cleared, .txt of its earlier type.
  removeInstall();
  setRegistryText(HKEY_CLASSES_ROOT, ".txt", "", kTextType.c_str());

  SetupCase silent("silent");
  silent.copyDemoPackage();
  const std::string record = silent.folder() + "setup.log";
  const SetupResult result = silent.runCommand(
      "\"" + silent.folder() + "setup.exe\" /S /GROUP=\"" + kGroup + "\" /LOG=" + record, "");
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 0u) << result.dump();
  // No window: the host that records each window it shows (a "window" line) is not there.
  EXPECT_EQ(result.linesStartingWith("window "), Lines{}) << result.dump();
  EXPECT_EQ(logLines(log()), walkedLog);
  EXPECT_EQ(writtenValues(), walkedValues);
  for (const InstalledFile& file : installedFiles(f_))
    EXPECT_EQ(fileBytes(file.target),
              fileBytes(silent.folder() + "file " + std::to_string(file.number) + ".setup"))
        << file.target;

  const Lines lines = logLines(record);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Setup: installazione senza interfaccia");
  EXPECT_EQ(lines.back(), "Fine: codice di uscita 0");
}

TEST_F(SilentInstallTest, OptionsItCannotFollowMakeNothing) {
  for (const char* options : {"/S /TYPE=4", "/S /D=C:\\Nessuna", "/S /OVERWRITE=ASK", "/S /X"}) {
    SCOPED_TRACE(options);
    SetupCase run("silent-refused");
    run.copyDemoPackage();
    const SetupResult result = run.runCommand("\"" + run.folder() + "setup.exe\" " + options, "");
    EXPECT_EQ(result.exitCode, 9u) << result.dump();
    EXPECT_FALSE(folderExists(f_.program));
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"), std::nullopt);
  }
}

// setup.exe /? shows the options in a message box, and ends.
TEST_F(SilentInstallTest, TheOptionsAreShownByQuestionMark) {
  SetupCase run("silent-help");
  run.copyDemoPackage();
  const SetupResult result = run.runCommand("\"" + run.folder() + "setup.exe\" /?", "answer OK\n");
  EXPECT_EQ(result.exitCode, 0u) << result.dump();
  const Lines shown = result.linesStartingWith("msgbox title=\"Setup\" ");
  ASSERT_EQ(shown.size(), 1u) << result.dump();
  EXPECT_NE(shown[0].find("/OVERWRITE=ASK|ALL|NONE|OLDER"), std::string::npos) << shown[0];
  EXPECT_FALSE(folderExists(f_.program));
}

}  // namespace
}  // namespace vlq::e2e
