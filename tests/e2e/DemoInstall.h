#pragma once
// The install of the sample package by the real setup.exe on the Wine machine: the script that
// walks the wizard to the install, where the files, shortcuts and log of the first install type
// go, and a fixture that clears the machine of all the install makes before and after each test,
// with the earlier file type of .txt that a Windows machine has.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "e2e/SetupRun.h"
#include "e2e/WineMachine.h"

namespace vlq::e2e {

using Lines = std::vector<std::string>;

inline const std::string kGroup = "VLQ Demo Editor";
inline const std::string kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo Editor";
// The earlier file type of .txt.
inline const std::string kTextType = "txtfile";

// The walk of the demo run: the description, the contract accepted, the proposed folder (the
// quit question answered No on the way), the group renamed, the first install type "Completa",
// both extensions, the about box, then the summary's forward step. The run's answers follow.
extern const std::string kWalkToInstall;

// The machine's own folders, as the installer finds them; the program folder is the one the
// wizard proposes with the package's default folder name.
struct Folders {
  Folders();
  std::string program, windows, system, fonts, programs, desktop, group;
};

// A file of the package installed with the first install type: its data file's number and its
// target.
struct InstalledFile {
  int number;
  std::string target;
};
// Setup.f's records of kinds 0, 2, 4 and 6, in file order, at their destinations (the last one at
// the root of the program folder's drive).
std::vector<InstalledFile> installedFiles(const Folders& f);

// A shortcut: its link file and what it starts.
struct Shortcut {
  std::string link;
  LinkTarget target;
};
// Setup.l's shortcuts to files of the first install type, in file order (its "Demo Mini" starts a
// file of the second type), then the uninstall shortcut.
std::vector<Shortcut> shortcuts(const Folders& f);

// The lines of a text file ended by CR LF, each without it (a last line without one is marked);
// none when the file cannot be read.
Lines logLines(const std::string& path);

class DemoInstallTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Everything that the install of the demo package makes, whatever the run reached.
  void removeInstall() const;
  // The walk to the install, then the run's answers; the run is to end normally.
  SetupResult install(SetupCase& run, const std::string& answers,
                      bool screenshotEveryStep = false) const;
  // The uninstall log in the program folder.
  std::string log() const { return f_.program + "UnInstall.VLQUninstall"; }

  const Folders f_;

 private:
  bool textKeyExisted_ = false;
  std::optional<RegistryValue> previousTextType_;
};

}  // namespace vlq::e2e
