// Round trips of the demo package and of small packages made for the edge cases: after the install
// and the uninstall, the machine differs from before by what the log never names, and by nothing
// else. Each small case also lists, by hand, the changes that the uninstall leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "RoundTrip/RoundTrip.h"
#include "Setup/install/InstallTestRun.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::test {
namespace {

// Changes made under HKEY_CLASSES_ROOT are listed under this key.
const std::string kClasses = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";
const std::string kPrograms = "C:\\WINDOWS\\Menu Avvio\\Programmi\\";

// Besides the comparison with the model, one leftover is looked up literally, so the test cannot
// pass when setup and model agree on leaving no file type. The file type's name is the extension
// without its dot, followed by fileA.
TEST(RoundTrip, TheDemoPackage) {
  const RoundTripOutcome outcome = runRoundTrip(demoCase());
  expectRoundTrip(outcome);
  // The demo has files of every destination and both kinds of extension: it leaves a file in the
  // system folder and a file type behind.
  EXPECT_NE(
      std::find(outcome.changes.begin(), outcome.changes.end(), "+ key " + kClasses + "vdmfileA"),
      outcome.changes.end());
}

// The changes that every round trip leaves: the uninstaller's copy and the file type of its logs,
// shared by all installed programs, the key of the list of programs made on the way to the
// uninstall entry (a fresh machine has none), and the key of the machine's list of logs.
Lines sharedLeftovers() {
  const std::string type = kClasses + "VLQUninstall";
  return {"+ file C:\\WINDOWS\\Zapura.exe",
          "+ key " + kClasses + ".VLQUninstall",
          "+ value " + kClasses + ".VLQUninstall\\@",
          "+ key " + type,
          "+ value " + type + "\\@",
          "+ key " + type + "\\DefaultIcon",
          "+ value " + type + "\\DefaultIcon\\@",
          "+ key " + type + "\\Shell",
          "+ value " + type + "\\Shell\\@",
          "+ key " + type + "\\Shell\\Disinstalla",
          "+ key " + type + "\\Shell\\Disinstalla\\command",
          "+ value " + type + "\\Shell\\Disinstalla\\command\\@",
          "+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
          "+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup",
          "+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup\\UninstallLogs"};
}

// The group folder levels that only the uninstall shortcut made (no record names them): they
// stand when the shell writes link files.
Lines shellMadeFolders(const Lines& levels) {
  // Each level is a change of its own, so a nested group needs each of them, with its closing
  // backslash: "Tools\\" and "Tools\\Editor\\". Where the shell writes no links the result is
  // empty, and the same cases hold.
  Lines folders;
  if (shellWritesLinks())
    for (const std::string& level : levels) folders.push_back("+ folder " + kPrograms + level);
  return folders;
}

// The keys and values of a file type written by an association whose first verb is set.
Lines fileType(const std::string& name, const Lines& verbs, bool alwaysShowExt) {
  // Six lines for the type, three for each verb and one for AlwaysShowExt: one verb without the
  // flag gives 9 lines, two verbs with it give 13. The extension's own key is not among them; a
  // case that expects a change there adds it.
  const std::string type = kClasses + name;
  Lines lines = {"+ key " + type,
                 "+ value " + type + "\\@",
                 "+ key " + type + "\\DefaultIcon",
                 "+ value " + type + "\\DefaultIcon\\@",
                 "+ key " + type + "\\Shell",
                 "+ value " + type + "\\Shell\\@"};
  if (alwaysShowExt) lines.push_back("+ value " + type + "\\\"AlwaysShowExt\"");
  for (const std::string& verb : verbs) {
    const std::string key = type + "\\Shell\\" + verb;
    lines.insert(lines.end(),
                 {"+ key " + key, "+ key " + key + "\\command", "+ value " + key + "\\command\\@"});
  }
  return lines;
}

// Must sort as changedNames does, because the two results are compared as they stand. Repeats are
// kept, so a line that stands in two parts makes the comparison fail.
Lines join(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  std::sort(all.begin(), all.end());
  return all;
}

// Answers by the target's file name.
std::function<OverwriteAnswer(const std::string&)> answersByName(
    std::map<std::string, OverwriteAnswer> answers) {
  // "C:\\WINDOWS\\a.dll" is looked up as a.dll. A question about a file that has no entry throws
  // from at(), so an unforeseen question cannot pass unnoticed.
  return [answers](const std::string& target) {
    return answers.at(target.substr(target.rfind('\\') + 1));
  };
}

// To be called once the package is complete: later changes to the settings would not reach
// setup.in1.
PackageFileMap filesOf(const InstallPackage& package) {
  PackageFileMap files = package.files;
  files["setup.in1"] = package.settings.file();
  return files;
}

// One row of the table. package fills in a fresh InstallPackage, arrange may be null, and name is
// what a failure shows.
struct EdgeCase {
  std::string name;
  std::function<void(InstallPackage&)> package;
  std::function<void(WizardMachine&)> arrange;
  // Written as {{}} in the table, this is one run with the default choices; an empty list would
  // install nothing.
  std::vector<InstallChoices> installs;
  Lines leftovers;  // the changes after the uninstall, without their states
};

// Files of kind 6 (names and destinations), numbered from 0; FileCount only switches the copying
// on.
void addFiles(InstallPackage& p, const std::vector<std::pair<std::string, std::string>>& files) {
  p.settings.FileCount = "1";
  // Numbers follow the order of the list, and a case that adds files by hand goes on from there:
  // after eight files the next number is 8.
  int number = 0;
  for (const auto& [name, destination] : files)
    p.addFile(number++, name, destination, 6, "nuovo " + name);
}

void extensionPackage(InstallPackage& p) {
  // prog.exe gets number 0, which the first three extension rows name; the fourth names mini.exe,
  // number 1.
  addFiles(p, {{"prog.exe", "p\\"}});
  p.addFile(1, "mini.exe", "p\\", 1, "mini");  // the second install type's only
  p.settings.ExtensionCount = "4";
  // Four different fates: .rta is new to the machine, .txt already has a type, .rtc is the one
  // that a case declines, and .rtd belongs to a file that is not installed and so leaves nothing.
  // The .rta row alone has 6 in its fifth field, and its type alone is expected to have
  // AlwaysShowExt.
  p.files["setup.es"] =
      "0,\".rta\",\"Documento RTA\",0,6,\"Apri\",\"%1\",\"Stampa\",\"/p %1\",\"\",\"\"\r\n"
      "0,\".txt\",\"Testo\",1,0,\"Modifica\",\"%1\",\"\",\"\",\"\",\"\"\r\n"
      "0,\".rtc\",\"Altro\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n"
      "1,\".rtd\",\"Mini\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
}

std::vector<EdgeCase> edgeCases() {
  const std::string config =
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
  return {
      {"files copied to the system, Windows and fonts folders without a sub-path stay",
       [](InstallPackage& p) {
         addFiles(p, {{"prog.exe", "p\\"},
                      {"dati.txt", "p\\Dati\\"},
                      {"lib.dll", "s\\"},
                      {"extra.dll", "s\\Extra\\"},
                      {"win.ini", "w\\"},
                      {"font.ttf", "f\\"},
                      {"sub.ttf", "f\\Sub\\"},
                      {"root.txt", "r\\"}});
         p.addFile(8, "mini.exe", "p\\", 1, "mini");
       },
       nullptr,
       {{}},
       join({sharedLeftovers(),
             shellMadeFolders({"Gruppo\\"}),
             {"+ file C:\\WINDOWS\\SYSTEM\\lib.dll", "+ file C:\\WINDOWS\\win.ini",
              "+ file C:\\WINDOWS\\FONTS\\font.ttf"}})},
      {"replaced files go when answered Yes and stay new when answered No; an existing program "
       "folder goes once empty",
       [](InstallPackage& p) {
         addFiles(p, {{"a.dll", "w\\"},
                      {"b.dll", "w\\"},
                      {"c.dll", "w\\"},
                      {"vecchio.txt", "p\\"},
                      {"e.dll", "w\\"},
                      {"d.dll", "s\\Extra\\"}});
         p.settings.ShortcutCount = "1";
         p.files["Setup.l"] = "0,\"A\",\"\",\"\"\r\n";
       },
       [](WizardMachine& m) {
         for (const char* name : {"a.dll", "b.dll", "c.dll", "e.dll"})
           m.writeFile(std::string("C:\\WINDOWS\\") + name, "vecchio");
         m.writeFile("c:\\Programmi\\Demo\\vecchio.txt", "vecchio");
         m.makeFolder("C:\\WINDOWS\\SYSTEM\\Extra");
       },
       {{.overwrite = answersByName({{"a.dll", {0, true}},
                                     {"b.dll", {0, false}},
                                     {"c.dll", {2, true}},
                                     {"vecchio.txt", {1, true}},
                                     {"e.dll", {0, false}}})}},
       join({sharedLeftovers(),
             {"- file C:\\WINDOWS\\a.dll", "~ file C:\\WINDOWS\\b.dll", "~ file C:\\WINDOWS\\e.dll",
              "- file C:\\Programmi\\Demo\\vecchio.txt", "- folder C:\\Programmi\\Demo\\"}})},
      {"the uninstall shortcut's group folder stays when no group shortcut made it",
       [](InstallPackage& p) {
         addFiles(p, {{"prog.exe", "p\\"}});
         p.settings.ShortcutCount = "1";
         p.files["Setup.l"] = "0,\"Prog\",\"\",\"d\"\r\n";
       },
       nullptr,
       {{.group = "Tools\\Editor"}},
       join({sharedLeftovers(), shellMadeFolders({"Tools\\", "Tools\\Editor\\"})})},
      {"a group shortcut makes the group's levels, which go",
       [](InstallPackage& p) {
         addFiles(p, {{"prog.exe", "p\\"}});
         p.settings.ShortcutCount = "1";
         p.files["Setup.l"] =
             "0,\"Prog\",\"/x\",\"\"\r\n0,\"Prog 2\",\"\",\"\"\r\n0,\"Prog\",\"\",\"a\"\r\n";
       },
       nullptr,
       {{.group = "\\Tools\\Editor\\"}},
       join({sharedLeftovers()})},
      {"a new extension keeps its type, an earlier type comes back; declined and uninstalled "
       "ones are left alone",
       extensionPackage,
       nullptr,
       {{.declined = {".rtc"}}},
       join({sharedLeftovers(),
             shellMadeFolders({"Gruppo\\"}),
             {"+ key " + kClasses + ".rta", "+ value " + kClasses + ".rta\\@"},
             fileType("rtafileA", {"Apri", "Stampa"}, true),
             fileType("txtfileA", {"Modifica"}, false)})},
      {"no extension when Ch_NoEstensioni is checked",
       extensionPackage,
       nullptr,
       {{.noExtensions = true}},
       join({sharedLeftovers(), shellMadeFolders({"Gruppo\\"})})},
      {"an extension of two rows ends with the type that the first row wrote",
       [](InstallPackage& p) {
         addFiles(p, {{"prog.exe", "p\\"}, {"edit.exe", "p\\"}});
         p.settings.ExtensionCount = "2";
         p.files["setup.es"] =
             "0,\".txt\",\"Testo uno\",0,0,\"Apri\",\"%1\",\"Stampa\",\"/p %1\",\"\",\"\"\r\n"
             "1,\".txt\",\"Testo due\",0,0,\"Modifica\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
       },
       nullptr,
       {{}},
       join({sharedLeftovers(),
             shellMadeFolders({"Gruppo\\"}),
             {"~ value " + kClasses + ".txt\\@"},
             fileType("txtfileA", {"Apri", "Stampa", "Modifica"}, false)})},
      {"setup.r values stay with the keys made on the way; a package without files copies nothing",
       [](InstallPackage& p) {
         addFiles(p, {{"prog.exe", "p\\"}});
         p.settings.FileCount = "0";
         p.settings.ShortcutCount = "1";
         p.files["Setup.l"] = "0,\"Prog\",\"\",\"\"\r\n";
         p.settings.RegistryEntryCount = "1";
         p.files["setup.r"] =
             "2,\"Software\\Mio\\Editor\",\"Percorso\",\"C:\\Editor\",0\r\n"
             "1,\"Software\\Mio\",\"Avvii\",10,1\r\n"
             "4,\"Software\\Mio\",\"Firma\",258,2\r\n"
             "0,\"Mio.Documento\",\"\",\"x\",0\r\n"
             "3,\".DEFAULT\\Software\\Mio\",\"\",\"y\",\"0\"\r\n";
       },
       nullptr,
       {{}},
       join({sharedLeftovers(),
             shellMadeFolders({"Gruppo\\"}),
             {"+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\Mio",
              "+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\Mio\\Editor",
              "+ value HKEY_LOCAL_MACHINE\\SOFTWARE\\Mio\\Editor\\\"Percorso\"",
              "+ key HKEY_CURRENT_USER\\Software\\Mio",
              "+ value HKEY_CURRENT_USER\\Software\\Mio\\\"Avvii\"",
              "+ key HKEY_LOCAL_MACHINE\\SYSTEM",
              "+ key HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet",
              "+ key HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles",
              "+ key " + config, "+ key " + config + "\\Software",
              "+ key " + config + "\\Software\\Mio",
              "+ value " + config + "\\Software\\Mio\\\"Firma\"",
              "+ key " + kClasses + "Mio.Documento", "+ value " + kClasses + "Mio.Documento\\@",
              "+ key HKEY_USERS\\.DEFAULT", "+ key HKEY_USERS\\.DEFAULT\\Software",
              "+ key HKEY_USERS\\.DEFAULT\\Software\\Mio",
              "+ value HKEY_USERS\\.DEFAULT\\Software\\Mio\\@"}})},
      {"an install over an earlier one: the second log carries the first's records, and one "
       "uninstall undoes both",
       [](InstallPackage& p) {
         addFiles(p, {{"comune.exe", "p\\"}});
         p.addFile(1, "primo.dll", "p\\", 0, "primo");
         p.addFile(2, "secondo.dll", "p\\", 1, "secondo");
         p.settings.InstallTypeCount = "3";
         p.settings.ExtensionCount = "1";
         p.files["setup.es"] = "0,\".txt\",\"Testo\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
       },
       nullptr,
       {{.installType = 0},
        {.installType = 1, .overwrite = answersByName({{"comune.exe", {0, true}}})}},
       join({sharedLeftovers(), shellMadeFolders({"Gruppo\\"}),
             fileType("txtfileA", {"Apri"}, false)})},
  };
}

TEST(RoundTrip, EdgeCases) {
  for (const EdgeCase& edge : edgeCases()) {
    SCOPED_TRACE(edge.name);
    InstallPackage package;
    edge.package(package);
    const RoundTripOutcome outcome =
        runRoundTrip({filesOf(package), edge.arrange, edge.installs, std::nullopt, {}});
    expectRoundTrip(outcome);
    EXPECT_EQ(changedNames(outcome.changes), edge.leftovers);
  }
}

// A run without a person is the run of a person who gives the same answers in the wizard: each
// package and command line, run silently, gives the log and the machine that the rules give for
// those answers, as the walked run with them does.
struct SilentCase {
  std::string name;
  std::function<void(InstallPackage&)> package;
  std::function<void(WizardMachine&)> arrange;
  std::vector<InstallChoices> installs;
  std::vector<std::string> commandLines;  // one per install
};

// The package of one program file "prog.exe" (kind 6, in the program folder), and the target
// that an install puts it at.
void oneProgram(InstallPackage& p) {
  addFiles(p, {{"prog.exe", "p\\"}});
}
const std::string kProgramTarget = std::string(kProgramFolder) + "prog.exe";

// An earlier prog.exe in the program folder, its last change a day before or after the package's.
std::function<void(WizardMachine&)> earlierProgram(int daysAfterPackage) {
  return [daysAfterPackage](WizardMachine& machine) {
    machine.makeFolder("c:\\Programmi\\Demo");
    machine.writeFile(kProgramTarget, "vecchio");
    const auto packaged = std::filesystem::last_write_time(
        machine.sandboxMachine().hostPath(std::string(kPackageDir) + "file 0.setup"));
    std::filesystem::last_write_time(machine.sandboxMachine().hostPath(kProgramTarget),
                                     packaged + std::chrono::hours(24 * daysAfterPackage));
  };
}

std::vector<SilentCase> silentCases() {
  const OverwriteAnswer replaceAll{1, false}, replaceOne{0, false}, keep{2, false};
  const auto always = [](OverwriteAnswer answer) {
    return [answer](const std::string&) { return answer; };
  };
  const auto withTypes = [](InstallPackage& p) {
    extensionPackage(p);
    p.settings.InstallTypeCount = "2";  // three types
  };
  return {
      {"the second install type and one extension declined",
       withTypes,
       nullptr,
       {{.installType = 1, .declined = {".txt"}}},
       {"/S /TYPE=2 /EXT=.rta,.RTC,.rtd /GROUP=Gruppo"}},
      {"no extension, the group and the third install type",
       withTypes,
       nullptr,
       {{.group = "Altro Gruppo", .installType = 3, .noExtensions = true}},
       {"/s /noext /group=\"Altro Gruppo\" /type=3"}},
      {"an existing file replaced with /OVERWRITE=ALL, its question answered No",
       oneProgram,
       earlierProgram(1),
       {{.overwrite = always(replaceAll)}},
       {"/S /OVERWRITE=ALL"}},
      {"an existing file kept with /OVERWRITE=NONE",
       oneProgram,
       earlierProgram(-1),
       {{.overwrite = always(keep)}},
       {"/S /OVERWRITE=NONE"}},
      {"an older file replaced by the default rule",
       oneProgram,
       earlierProgram(-1),
       {{.overwrite = always(replaceOne)}},
       {"/S"}},
      {"a newer file kept by the default rule",
       oneProgram,
       earlierProgram(1),
       {{.overwrite = always(keep)}},
       {"/S"}},
      {"a second silent install over the first, to another folder of the same drive",
       oneProgram,
       nullptr,
       {{}, {.overwrite = always(keep)}},
       {"/S", "/S /D=c:\\Programmi"}},
  };
}

TEST(RoundTrip, SilentRunsAreTheWizardsRuns) {
  for (const SilentCase& silent : silentCases()) {
    SCOPED_TRACE(silent.name);
    InstallPackage package;
    silent.package(package);
    RoundTripCase walked{filesOf(package), silent.arrange, silent.installs, std::nullopt, {}};
    RoundTripCase unattended = walked;
    unattended.commandLines = silent.commandLines;
    const RoundTripOutcome byWizard = runRoundTrip(walked);
    const RoundTripOutcome bySilence = runRoundTrip(unattended);
    expectRoundTrip(bySilence);
    EXPECT_EQ(bySilence.log, byWizard.log);
    EXPECT_EQ(bySilence.installed, byWizard.installed);
    EXPECT_EQ(bySilence.changes, byWizard.changes);
  }
}

TEST(RoundTrip, TheDemoPackageSilently) {
  RoundTripCase demo = demoCase();
  demo.script.reset();
  const RoundTripOutcome byWizard = runRoundTrip(demo);
  demo.commandLines = {"/S /GROUP=\"VLQ Demo Editor\""};
  const RoundTripOutcome bySilence = runRoundTrip(demo);
  expectRoundTrip(bySilence);
  EXPECT_EQ(bySilence.log, byWizard.log);
  EXPECT_EQ(bySilence.installed, byWizard.installed);
}

}  // namespace
}  // namespace vlq::test
