#pragma once
// Whole install runs on a fresh sandbox machine: a package of the test's own (settings, file list,
// data files and the other lists), a script that walks the wizard to the install run and answers
// what the run asks, and what the run left: the uninstall log, files and registry values.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Setup/wizard/SetupTestRun.h"
#include "platform/Registry.h"

namespace vlq::test {

// The program folder that the wizard proposes for the default folder name "Demo".
inline constexpr const char* kProgramFolder = "c:\\Programmi\\Demo\\";
inline constexpr const char* kProgramsFolder = "C:\\WINDOWS\\Menu Avvio\\Programmi";

struct InstallPackage {
  SettingsFields settings = defaultSettings();
  // Package files by name besides setup.in1 (Setup.f, "file 0.setup", Setup.l, setup.es, ...).
  std::map<std::string, std::string> files = {{"Un.e", "MZ uninstaller"}};

  // No description and no contract page, no files, no install-type page: a run reaches the
  // summary in two steps.
  static SettingsFields defaultSettings();
  // Adds a record to Setup.f and its data file.
  void addFile(int number, const std::string& name, const std::string& destination, int kind,
               const std::string& bytes);
};

// The script that walks the wizard from its first page to the install run, choosing the option
// button installType (-1: none chosen, the first applies) on the install-type page.
std::string walkToInstall(const SettingsFields& settings, int installType = -1);

class InstallTestRun : public SetupTestRun {
 public:
  explicit InstallTestRun(const InstallPackage& package);
  // Runs setup with the walk to the install run followed by answers (the dialog's and the message
  // boxes' actions, the completion message's "answer OK" included).
  int install(const std::string& answers, int installType = -1);

  std::string file(const std::string& windowsPath);
  bool exists(const std::string& windowsPath);
  // The lines of the uninstall log in the program folder.
  std::vector<std::string> log(const std::string& programFolder = kProgramFolder);
  // A value's type and bytes, or nullopt when the key or the value is missing.
  std::optional<std::pair<uint32_t, std::string>> value(RegKey root, const std::string& key,
                                                        const std::string& name);
  // A REG_SZ value's text without its NUL.
  std::optional<std::string> text(RegKey root, const std::string& key, const std::string& name);
  // The message boxes of the transcript.
  std::vector<std::string> messages() const { return transcriptLines("msgbox"); }
  // The captions the progress panel (the backdrop's L_R) showed, in order, as the transcript
  // quotes them; a caption shown again at once makes no second line.
  std::vector<std::string> captions() const;

 private:
  SettingsFields settings_;
};

}  // namespace vlq::test
