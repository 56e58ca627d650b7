// The uninstall log and the objects it names: every record is written before its object is made,
// a log that cannot be written ends the run before that object, a record of an object that a
// failure kept from being made is passed over by the uninstaller, and installed files are left
// writable.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/install/FaultyFileSystem.h"
#include "Setup/install/InstallTestRun.h"
#include "Uninstall/UninstallProgram.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "platform/WinError.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFolder = kProgramFolder;
const std::string kGroup = std::string(kProgramsFolder) + "\\Gruppo\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

// A package whose log holds a record of every kind: the program folder, a folder and a file of
// its own, the group with a shortcut, the earlier type of .abc, the uninstall shortcut and entry.
InstallPackage everyKindOfRecord() {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.settings.ShortcutCount = "1";
  package.settings.ExtensionCount = "1";
  package.addFile(0, "ed.exe", "p\\Dati\\", 6, "E");
  package.files["Setup.l"] = "0,\"Editor\",\"\",\"\"\r\n";
  package.files["setup.es"] =
      "0,\".abc\",\"Documento\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  return package;
}

const Lines kEveryRecord = {"d" + kFolder,
                            "d" + kFolder + "Dati\\",
                            "f" + kFolder + "Dati\\ed.exe",
                            "d" + kGroup,
                            "f" + kGroup + "Editor.lnk",
                            ".abc/oldtype",
                            "f" + kGroup + "UnInstall Demo.lnk",
                            kUninstallKey + "\\"};

// The run of that package on a machine where .abc had the type oldtype.
struct EveryKindRun {
  EveryKindRun() : run(everyKindOfRecord()) {
    Registry& registry = run.machine().platform().registry;
    CreateRegistryKey(registry, ".abc", regroot::ClassesRoot);
    SetRegistryValue(registry, regroot::ClassesRoot, ".abc", "", "oldtype", regtype::Sz);
  }
  InstallTestRun run;
};

bool hasCompletionMessage(const Lines& messages) {
  for (const std::string& message : messages)
    if (message.find("Installazione Completata") != std::string::npos) return true;
  return false;
}

TEST(InstallLog, ANormalRunLogsEveryObjectInItsOrder) {
  EveryKindRun r;
  ASSERT_EQ(r.run.install("answer OK\n"), 0) << (r.run.failure ? r.run.failure->message : "");
  EXPECT_EQ(r.run.log(), kEveryRecord);
  EXPECT_TRUE(hasCompletionMessage(r.run.messages()));
}

// The log's write fails at its n-th record (a full disk): the run ends with the fatal message and
// MachineFailure, the log holds the records before it, and the object of that record is not made
// (the program folder, made before the log is opened, stays as it is).
TEST(InstallLog, ALogThatCannotBeWrittenEndsTheRunBeforeTheRecordsObject) {
  for (std::size_t n = 0; n <= kEveryRecord.size(); ++n) {
    SCOPED_TRACE(n == 0 ? std::string("the log cannot be created")
                        : "record " + kEveryRecord[n - 1]);
    EveryKindRun r;
    std::size_t written = 0;
    FaultyMachine faulty(r.run, [&](const std::string& operation, const std::string& path) {
      if (operation == "createTextFile" && n == 0 && path == kFolder + "UnInstall.VLQUninstall")
        throw PlatformError(winerr::AccessDenied, "access denied: " + path);
      if (operation == "writeLine" && ++written == n)
        throw PlatformError(112, "disk full: " + path);  // ERROR_DISK_FULL
    });
    EXPECT_EQ(r.run.install("answer OK\n"), exitcode::MachineFailure);
    const Lines messages = r.run.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Potrebbe mancare qualche file"), std::string::npos) << messages[0];
    EXPECT_FALSE(hasCompletionMessage(messages));

    if (n == 0) {
      EXPECT_FALSE(r.run.exists(kFolder + "UnInstall.VLQUninstall"));
    } else {
      EXPECT_EQ(r.run.log(), Lines(kEveryRecord.begin(), kEveryRecord.begin() + n - 1));
    }
    // Nothing after the failing record was made either.
    for (std::size_t i = n == 0 ? 1 : n - 1; i < kEveryRecord.size(); ++i) {
      const std::string& record = kEveryRecord[i];
      if (i == 0) continue;
      if (record.front() == 'd' || record.front() == 'f') {
        EXPECT_FALSE(r.run.exists(record.substr(1))) << record;
      } else if (record.front() == '.') {
        EXPECT_EQ(r.run.text(regroot::ClassesRoot, ".abc", ""), "oldtype");
      } else {
        EXPECT_FALSE(r.run.value(regroot::LocalMachine, kUninstallKey, "UninstallString"));
      }
    }
    if (n != 0) {
      EXPECT_TRUE(r.run.exists(kFolder));
    }
  }
}

// Zapura on the log of the program folder, answering its question and its last message.
int uninstall(InstallTestRun& run) {
  forms::Transcript transcript;
  forms::ScriptHost host(forms::Script::parse("answer Yes\nanswer OK\n"), transcript);
  UninstallProgram program(run.machine().platform(), host,
                           std::string(kProgramFolder) + "UnInstall.VLQUninstall");
  return program.run();
}

// A folder that cannot be made keeps the records written before it was tried, its own and the
// record of the file that was to be copied into it: both name nothing, and the uninstaller passes
// over them, removing everything else. The file's shortcut and association are not made; the run
// ends naming what it could not make.
TEST(InstallLog, RecordsOfObjectsAFailureKeptFromBeingMadeArePassedOver) {
  EveryKindRun r;
  const std::string folder = kFolder + "Dati\\";
  FaultyMachine faulty(r.run, [&](const std::string& operation, const std::string& path) {
    if (operation == "createFolder" && path == folder)
      throw PlatformError(winerr::AccessDenied, "access denied: " + path);
  });
  ASSERT_EQ(r.run.install("answer OK\n"), exitcode::DoneWithFailures)
      << (r.run.failure ? r.run.failure->message : "");
  EXPECT_EQ(r.run.log(), (Lines{kEveryRecord[0], kEveryRecord[1], kEveryRecord[2], kEveryRecord[6],
                                kEveryRecord[7]}));
  EXPECT_FALSE(r.run.exists(kGroup + "Editor.lnk"));
  EXPECT_EQ(r.run.text(regroot::ClassesRoot, ".abc", ""), "oldtype");
  const std::string last = r.run.messages().back();
  for (const std::string& name :
       {folder, kFolder + "Dati\\ed.exe", kGroup + "Editor.lnk", std::string(".abc")}) {
    const std::string quoted = forms::quoteForTranscript(name);
    EXPECT_NE(last.find(quoted.substr(1, quoted.size() - 2)), std::string::npos)
        << name << " in " << last;
  }
  EXPECT_FALSE(r.run.exists(folder));

  const Lines log = r.run.log();
  EXPECT_EQ(uninstall(r.run), 0);
  for (const std::string& record : log) {
    if (record.front() == 'd' || record.front() == 'f') {
      EXPECT_FALSE(r.run.exists(record.substr(1))) << record;
    }
  }
  EXPECT_EQ(r.run.text(regroot::ClassesRoot, ".abc", ""), "oldtype");
  EXPECT_FALSE(r.run.value(regroot::LocalMachine, kUninstallKey, "UninstallString"));
}

// The run killed while a new file is being copied: the file is torn under its own name, but its
// record came first, so the uninstaller, started on the log (the run made no uninstall entry yet),
// removes it and its folders.
TEST(InstallLog, AFileTornByAKillIsNamedByItsRecord) {
  struct Killed {};
  EveryKindRun r;
  const std::string target = kFolder + "Dati\\ed.exe";
  FaultyMachine faulty(r.run, [&](const std::string& operation, const std::string& path) {
    if (operation != "copyFile" || path != target) return;
    r.run.machine().writeFile(target, "E half");
    throw Killed{};
  });
  EXPECT_THROW(r.run.install("answer OK\n"), Killed);
  EXPECT_EQ(r.run.log(), Lines(kEveryRecord.begin(), kEveryRecord.begin() + 3));
  EXPECT_EQ(r.run.file(target), "E half");

  EXPECT_EQ(uninstall(r.run), 0);
  EXPECT_FALSE(r.run.exists(kFolder));
}

// An install of a new file (a.txt), of one that replaces a file already there (b.dll, not named
// by the log) and of the uninstaller.
struct NewAndReplacedRun {
  NewAndReplacedRun() : run(package()) { run.machine().writeFile("C:\\WINDOWS\\b.dll", "old"); }
  static InstallPackage package() {
    InstallPackage package;
    package.settings.FileCount = "1";
    package.addFile(0, "a.txt", "p\\", 6, "A");
    package.addFile(1, "b.dll", "w\\", 6, "B");
    return package;
  }
  int install() { return run.install("click Command1(0)\nanswer No\nanswer OK\n"); }
  InstallTestRun run;
};

// Files of a read-only medium: each copy (a new file, a replaced one, the uninstaller) loses its
// read-only attribute and keeps the others, so that the uninstaller and a later install can remove
// or replace it.
TEST(InstallLog, InstalledFilesAreWritable) {
  NewAndReplacedRun r;
  FileSystem& files = r.run.machine().platform().fileSystem;
  for (const char* name : {"file 0.setup", "file 1.setup", "Un.e"})
    files.setAttributes(std::string(kPackageDir) + name, fileattr::ReadOnly | fileattr::Hidden);

  ASSERT_EQ(r.install(), 0) << (r.run.failure ? r.run.failure->message : "");
  for (const std::string& path : {kFolder + "a.txt", std::string("C:\\WINDOWS\\b.dll"),
                                  std::string("C:\\WINDOWS\\Zapura.exe")}) {
    SCOPED_TRACE(path);
    const uint32_t attributes = files.attributes(path);
    EXPECT_EQ(attributes & fileattr::ReadOnly, 0u);
    EXPECT_NE(attributes & fileattr::Hidden, 0u);
  }
  EXPECT_EQ(r.run.file("C:\\WINDOWS\\b.dll"), "B");
}

// The probe is the only look at a new target: then the copy, which makes it writable itself; an
// existing target is looked at for the dialog, then copied; nothing touches a target after its
// copy.
TEST(InstallLog, ANewTargetIsProbedOnceThenCopied) {
  NewAndReplacedRun r;
  std::map<std::string, Lines> calls;
  FaultyMachine faulty(r.run, [&](const std::string& operation, const std::string& path) {
    calls[path].push_back(operation);
  });
  ASSERT_EQ(r.install(), 0) << (r.run.failure ? r.run.failure->message : "");
  EXPECT_EQ(calls[kFolder + "a.txt"], (Lines{"probeRead", "copyFile"}));
  // The dialog's reads of the existing file stand between the probe and the copy.
  const Lines& existing = calls["C:\\WINDOWS\\b.dll"];
  ASSERT_FALSE(existing.empty());
  EXPECT_EQ(existing.front(), "probeRead");
  EXPECT_EQ(existing.back(), "copyFile");
  EXPECT_EQ(std::count(existing.begin(), existing.end(), "probeRead"), 1);
  EXPECT_EQ(std::count(existing.begin(), existing.end(), "copyFile"), 1);
  EXPECT_EQ(calls["C:\\WINDOWS\\Zapura.exe"], (Lines{"copyFile"}));
}

// A folder the copying made holds only what it copied there: a new target in it is copied without
// a probe; one that an earlier record copied (the same name in other letters), and any target
// after one that another text may name, are probed, and found.
TEST(InstallLog, ATargetInAFolderTheCopyingMadeIsProbedOnlyWhenItMayBeThere) {
  InstallPackage package;
  package.settings.FileCount = "1";
  const std::string made = kFolder + "Nuovi\\";
  package.addFile(0, "n.txt", "p\\Nuovi\\", 6, "N");
  package.addFile(1, "N.TXT", "p\\Nuovi\\", 6, "N2");
  package.addFile(2, "e.txt.", "p\\Nuovi\\", 6, "E");
  package.addFile(3, "e.txt", "p\\Nuovi\\", 6, "E2");
  InstallTestRun run(package);
  std::map<std::string, Lines> calls;
  FaultyMachine faulty(run, [&](const std::string& operation, const std::string& path) {
    if (operation == "probeRead" || operation == "copyFile") calls[path].push_back(operation);
  });
  // Each later record finds the earlier file: the dialog's Overwrite, then No to its logging.
  const std::string replace = "click Command1(0)\nanswer No\n";
  ASSERT_EQ(run.install(replace + replace + "answer OK\n"), 0)
      << (run.failure ? run.failure->message : "");
  EXPECT_EQ(calls[made + "n.txt"], (Lines{"copyFile"}));
  EXPECT_EQ(calls[made + "N.TXT"], (Lines{"probeRead", "copyFile"}));
  EXPECT_EQ(calls[made + "e.txt."], (Lines{"probeRead", "copyFile"}));
  EXPECT_EQ(calls[made + "e.txt"], (Lines{"probeRead", "copyFile"}));
  EXPECT_EQ(run.file(made + "n.txt"), "N2");
  EXPECT_EQ(run.file(made + "e.txt"), "E2");
}

// The data files are read ahead in the order of their records, until a copy may write one of them:
// the reading ahead ends before a copy into the package folder (named in other letters here), and
// with the copying.
TEST(InstallLog, TheDataFilesAreReadAheadUntilACopyMayWriteOne) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "a.txt", "p\\", 6, "A");
  package.addFile(1, "b.txt", "r\\Temp\\Pkg\\", 6, "B");
  package.addFile(2, "c.txt", "p\\", 6, "C");
  InstallTestRun run(package);
  Lines calls;
  FaultyMachine faulty(run, [&](const std::string& operation, const std::string& path) {
    if (operation == "readAhead" || operation == "copyFile")
      calls.push_back(operation + " " + path);
  });
  ASSERT_EQ(run.install("answer OK\n"), 0) << (run.failure ? run.failure->message : "");
  const std::string data = std::string("readAhead ") + kPackageDir + "file ";
  EXPECT_EQ(calls, (Lines{data + "0.setup", data + "1.setup", data + "2.setup",
                          "copyFile " + kFolder + "a.txt", "readAhead ",
                          "copyFile c:\\Temp\\Pkg\\b.txt", "copyFile " + kFolder + "c.txt",
                          "readAhead ", "copyFile C:\\WINDOWS\\Zapura.exe"}));
}

// A long list's data files are given to the read-ahead a few at a time, in the order of their
// records, each before its copy; the log is the one of the same install without reading ahead.
TEST(InstallLog, ALongListIsReadAheadAFewFilesAtATime) {
  InstallPackage package;
  package.settings.FileCount = "1";
  const int count = 200;
  for (int n = 0; n < count; ++n)
    package.addFile(n, "f" + std::to_string(n) + ".txt", "p\\", n % 7 == 3 ? 1 : 6,
                    std::to_string(n));
  InstallTestRun run(package);
  std::vector<int> given;  // the data files given, by number
  int lists = 0, copiedBeforeGiven = 0, copies = 0;
  std::string lastOperation;
  FaultyMachine faulty(run, [&](const std::string& operation, const std::string& path) {
    if (operation == "readAhead" && !path.empty()) {
      if (lastOperation != "readAhead") ++lists;
      given.push_back(std::stoi(path.substr(path.rfind(' ') + 1)));
    }
    if (operation == "copyFile" && path.find("\\f") != std::string::npos) {
      const int number = std::stoi(path.substr(path.rfind("\\f") + 2));
      if (std::find(given.begin(), given.end(), number) == given.end()) ++copiedBeforeGiven;
      ++copies;
    }
    lastOperation = operation;
  });
  ASSERT_EQ(run.install("answer OK\n"), 0) << (run.failure ? run.failure->message : "");
  std::vector<int> accepted;
  Lines files;
  for (int n = 0; n < count; ++n) {
    if (n % 7 == 3) continue;  // a kind the install type does not take
    accepted.push_back(n);
    files.push_back("f" + kFolder + "f" + std::to_string(n) + ".txt");
  }
  EXPECT_EQ(given, accepted);
  EXPECT_GT(lists, 2);
  EXPECT_EQ(copies, static_cast<int>(accepted.size()));
  EXPECT_EQ(copiedBeforeGiven, 0);
  Lines logged;
  for (const std::string& line : run.log())
    if (line.rfind("f" + kFolder + "f", 0) == 0) logged.push_back(line);
  EXPECT_EQ(logged, files);
}

}  // namespace
}  // namespace vlq::test
