// Runs driven by setup's command line: options that cannot be followed end the run before
// anything is made, a restart the package asks for is told by the exit code, and the record of
// the run (/LOG) tells what the run did, line by line.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Setup/install/InstallTestRun.h"
#include "platform/ExitCodes.h"
#include "platform/sandbox/MachineSnapshot.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;

// Two install types (a count of 1 offers two), one file, one extension.
InstallPackage typesPackage() {
  InstallPackage p;
  p.settings.InstallTypeCount = "1";
  p.settings.FileCount = "1";
  p.settings.ExtensionCount = "1";
  p.addFile(0, "prog.exe", "p\\", 6, "programma");
  p.files["setup.es"] = "0,\".dem\",\"Documento\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  return p;
}

std::vector<std::string> changes(InstallTestRun& run, const sandbox::MachineSnapshot& before) {
  return sandbox::compareSnapshots(before,
                                   sandbox::MachineSnapshot::take(run.machine().sandboxMachine()));
}

TEST(SilentRun, OptionsThatCannotBeFollowedMakeNothing) {
  const char* refused[] = {
      "/S /FOO",                     // an unknown option
      "/S /TYPE=3",                  // a type the package does not offer
      "/S /TYPE=4",                  // no type of the page
      "/S /D=C:\\Nessuna",           // a folder the list cannot open
      "/S /D=A:\\",                  // a drive that is not ready
      "/S /GROUP=Gruppo|Altro",      // a name Windows cannot hold
      "/S /EXT=.xyz",                // an extension the package does not offer
      "/S /OVERWRITE=ASK",           // a question nobody answers
      "/S /NOEXT /EXT=.dem",         // two answers to one question
      "/S /LOG=C:\\Nessuna\\x.log",  // a record that cannot be made
  };
  for (const char* commandLine : refused) {
    SCOPED_TRACE(commandLine);
    InstallTestRun run(typesPackage());
    const auto before = sandbox::MachineSnapshot::take(run.machine().sandboxMachine());
    EXPECT_EQ(run.runSilent(commandLine), exitcode::OptionsRefused);
    EXPECT_EQ(changes(run, before), Lines{});
    EXPECT_EQ(run.messages(), Lines{});
  }
}

TEST(SilentRun, RefusedOptionsOfARunWithAPersonAreShown) {
  for (const auto& [commandLine, named] :
       {std::pair{"/TYPE=3", "/TYPE"}, std::pair{"/LOG=C:\\Nessuna\\x.log", "Nessuna"}}) {
    SCOPED_TRACE(commandLine);
    InstallTestRun run(typesPackage());
    EXPECT_EQ(run.runSilent(commandLine), exitcode::OptionsRefused);
    const Lines messages = run.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(named), std::string::npos) << messages[0];
  }
}

TEST(SilentRun, ARestartThePackageAsksForIsToldByTheExitCode) {
  InstallPackage package = typesPackage();
  package.settings.OfferRestart = "1";
  {
    InstallTestRun silent(package);
    EXPECT_EQ(silent.runSilent("/S"), exitcode::RestartNeeded);
    EXPECT_EQ(silent.machine().restartsRequested(), 0);
    // The completion message, which nobody sees, and no restart question.
    EXPECT_EQ(silent.messages().size(), 1u);
  }
  // A run with a person and /NORESTART: the completion message, and no restart question.
  SetupOptions noRestart;
  noRestart.noRestart = true;
  InstallTestRun walked(package);
  EXPECT_EQ(walked.run(walkToInstall(package.settings) + "answer OK\n", noRestart),
            exitcode::RestartNeeded);
  EXPECT_EQ(walked.messages().size(), 1u);
  EXPECT_EQ(walked.machine().restartsRequested(), 0);
}

TEST(SilentRun, TheRecordOfTheRunTellsWhatItDid) {
  InstallPackage package = typesPackage();
  package.addFile(1, "manca.dll", "p\\", 6, "");
  package.files.erase("file 1.setup");  // a copy that fails
  InstallTestRun run(package);
  EXPECT_EQ(run.runSilent("/S /TYPE=2 /LOG=C:\\setup.log"), exitcode::DoneWithFailures);
  const std::string text = run.file("C:\\setup.log");
  Lines lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "a line without its end: " << text.substr(at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  const auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_EQ(lines.front(), "Setup: installazione senza interfaccia");
  EXPECT_TRUE(has("Riga di comando: /S /TYPE=2 /LOG=C:\\setup.log"));
  EXPECT_TRUE(has("Pagina: Tipo di installazione:"));
  EXPECT_TRUE(has("Tipo di installazione: Minima"));
  EXPECT_TRUE(has("Copiato: c:\\Programmi\\Demo\\prog.exe"));
  EXPECT_TRUE(has("Associazione: .dem"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Non installato: c:\\Programmi\\Demo\\manca.dll (");
  }));
  EXPECT_EQ(lines.back(), "Fine: codice di uscita 7");
}

}  // namespace
}  // namespace vlq::test
