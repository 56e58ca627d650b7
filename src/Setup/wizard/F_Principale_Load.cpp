// F_Principale: the Load handler, which is the installer's start-up. It finds the three folders,
// reads the package settings, fills the wizard's pages and chooses its first page; it shows and
// asks nothing. Every step runs in skip mode: a step that fails is abandoned where it failed, and
// the next one follows.

#include <algorithm>
#include <cstdint>

#include "Setup/Modulo1.h"
#include "Setup/SetupState.h"
#include "Setup/WizardCollaborators.h"
#include "Setup/wizard/ExtensionListReading.h"
#include "Setup/wizard/F_Principale.h"
#include "Setup/wizard/F_S.h"
#include "Setup/wizard/StartMenuGroups.h"
#include "common/ErrorModes.h"
#include "forms/Picture.h"
#include "platform/Ansi.h"
#include "platform/FolderPath.h"
#include "platform/Platform.h"

namespace vlq {

namespace {

// GetWindowsDirectoryA's way: a buffer of 260 characters passed with the size 259; the first n
// characters of it, n being the length returned, then a backslash.
template <class GetDirectory>
std::string folderFrom(GetDirectory getDirectory) {
  char buffer[260] = {};
  const uint32_t length = getDirectory(buffer, 259u);
  return std::string(buffer, std::min<uint32_t>(length, sizeof buffer)) + "\\";
}

}  // namespace

void F_Principale::Form_Load() {
  SetupState& s = state();
  PackageSettings& settings = s.PackageSettings;
  Platform& platform = program_.platform();
  FileSystem& files = platform.fileSystem;
  F_S& wizard = program_.wizard();

  skipStep([&] { wizard.load(); });
  skipStep([&] {
    s.WindowsDir = folderFrom([&](char* buffer, uint32_t size) {
      return platform.system.getWindowsDirectory(buffer, size);
    });
  });
  skipStep([&] {
    s.SystemDir = folderFrom([&](char* buffer, uint32_t size) {
      return platform.system.getSystemDirectory(buffer, size);
    });
  });
  skipStep([&] { s.PackageDir = withBackslash(platform.system.programFolder()); });
  skipStep(
      [&] { wizard.Image1.setPicture(forms::loadPicture(files, s.PackageDir + "setup.fig")); });
  skipStep([&] { readPackageSettings(files.readFile(s.PackageDir + "setup.in1"), settings); });

  // The first page: the description (0), the contract (1) or the folder (2).
  skipStep([&] {
    if (settings.ShowDescription) {
      s.CurrentPage = 0;
      wizard.T_Descrizione.setText(files.readFile(s.PackageDir + "setup.tx_"));
    } else {
      s.CurrentPage = 1;
      wizard.Fr(1).bringToFront();
    }
  });
  skipStep([&] {
    if (settings.ShowContract) {
      wizard.T_Contratto.setText(files.readFile(s.PackageDir + "setup.ct_"));
    } else if (s.CurrentPage == 1) {
      s.CurrentPage = 2;
      wizard.Fr(2).bringToFront();
    }
  });

  skipStep([&] {
    if (countSwitchesOn(settings.InstallTypeCount)) {
      wizard.Op_Tipo(0).setCaption(settings.InstallTypeCaption1);
      wizard.Op_Tipo(1).setCaption(settings.InstallTypeCaption2);
      wizard.Op_Tipo(3).setCaption(settings.InstallTypeCaption3);
      if (offeredInstallTypes(settings.InstallTypeCount) == 2) wizard.Op_Tipo(3).setVisible(false);
    }
  });
  skipStep([&] { s.OfferRestart = settings.OfferRestart; });
  skipStep([&] { wizard.Label2.setCaption(settings.ProgramName + wizard.Label2.caption()); });

  // Each assignment that changes the list's value runs its Change handler; the folder's composes
  // L_Dir.
  skipStep([&] { wizard.Drive1.setDrive("c:\\"); });
  if (!skipStep([&] { wizard.Dir1.setPath("c:\\Programmi"); })) {
    // A Windows that is not Italian has no c:\Programmi: the system's own folder for programs,
    // or else the folder where Dir1 stands, so the destination is never left empty.
    skipStep([&] {
      const std::string programFiles = RegistryText(platform.registry, regroot::LocalMachine,
                                                    kCurrentVersionKey, "ProgramFilesDir");
      if (programFiles.size() < 3 || programFiles[1] != ':')
        throw ConversionError("no folder for programs");
      wizard.Drive1.setDrive(programFiles.substr(0, 2));
      wizard.Dir1.setPath(programFiles);
    });
    if (wizard.L_Dir.caption().empty()) skipStep([&] { wizard.Dir1_Change(); });
  }

  skipStep([&] { wizard.setCaption("Installazione di " + settings.ProgramName); });
  skipStep([&] {
    Label1.setCaption("SetUp di " + settings.ProgramName + " " + settings.ProgramVersion);
  });
  skipStep([&] { wizard.Label5.setCaption(settings.ProgramName); });
  skipStep([&] { wizard.T_NomeGruppo.setText(settings.DefaultGroupName); });
  skipStep([&] { listStartMenuGroups(platform.registry, files, wizard.List_avvio); });
  skipStep([&] { readExtensionList(files, s, wizard.ListEstensioni); });
  // Every package file was read whole and closed again: nothing is left open.
}

}  // namespace vlq
