#pragma once
// The rounds' machines of vlq-pack try for a package with setup.exe: 32-bit Wine prefixes, each a
// fresh copy of one that wine-exec lays out once for the try (its user folders folders of the
// prefix), beside the rounds' folders. In a round's folder:
//
//   prefix/       the Wine prefix; the package is copied to C:\Temp\<name>\ of its drive_c;
//   machine/      the prefix read as a sandbox machine (machine.ini, registry.reg), made again
//                 after each run: its drive C is the prefix's drive_c, its registry what Wine's
//                 regedit exports of HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER;
//   wine.log      what the Wine programs wrote on their output and errors.
//
// Nothing of the prefix is written to while it is read: regedit exports into the round's folder,
// and the sandbox machine's own files lie in machine/. What Wine itself writes into the registry
// at each start (the display devices of its driver, ...) is left out of the reading by a named
// rule (leftOut); the prefix's other files of Wine (its registry files, the wineserver's lock) lie
// outside drive_c, and so outside the reading. A round's wineserver is ended with the round, and
// its prefix, machine/ and the exports are removed then (dropMachine): the round's folder keeps
// the scripts, the transcripts, wine.log and the screenshots.

#include <filesystem>
#include <string>
#include <vector>

#include "Pack/try/TryMachine.h"

namespace vlq::pack {

class WineTryMachines : public TryMachines {
 public:
  // wineExec: the project's scripts/wine-exec. With singleFile, each round starts that single
  // file, copied into C:\Temp\<name>\, as a user would, in place of the package's setup.exe.
  explicit WineTryMachines(std::filesystem::path wineExec, std::filesystem::path singleFile = {})
      : wineExec_(std::move(wineExec)), singleFile_(std::move(singleFile)) {}
  // The first making lays out the prefix that every round copies, in wine-prefix beside folder.
  std::unique_ptr<TryMachine> make(const std::filesystem::path& folder,
                                   const std::filesystem::path& package) override;
  std::vector<std::string> leftOut() const override;
  // The prefix that the rounds copy.
  void dropShared() override;

 private:
  std::filesystem::path wineExec_;
  std::filesystem::path singleFile_;
  std::filesystem::path template_;
};

}  // namespace vlq::pack
