#pragma once
// One end-to-end case of the real setup.exe: a fresh folder with a package and a copy of the
// executable, a run under a script (VLQ_SCRIPT) with its transcript (VLQ_TRANSCRIPT) and
// screenshots (VLQ_SCREENSHOTS, kept in the build folder), waited for with a time limit. Another
// program of the machine (the installed uninstaller) runs the same way from the case's folder.

#include <optional>
#include <string>
#include <vector>

#include "e2e/BmpImage.h"

namespace vlq::e2e {

// A place on the screen: left, top, width, height in pixels.
struct ScreenRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct SetupResult {
  unsigned long exitCode = 0;
  bool timedOut = false;
  std::string errorOutput;              // what the program wrote to its standard output and error
  std::vector<std::string> transcript;  // UTF-8 lines
  std::string screenshotFolder;

  // The lines that start with prefix, in order.
  std::vector<std::string> linesStartingWith(const std::string& prefix) const;
  bool hasLine(const std::string& line) const;
  // The inner area of a form's window as the transcript's window line gives it.
  std::optional<ScreenRect> clientOf(const std::string& form) const;
  BmpImage screenshot(const std::string& name) const;
  // Everything, for a failure message.
  std::string dump() const;
};

class SetupCase {
 public:
  // An empty folder of the case's own; its screenshots go to the build folder's screenshots\name.
  explicit SetupCase(const std::string& name);

  const std::string& folder() const { return folder_; }
  // The sample package as the build assembles it (demo/ with the built uninstaller as Un.e),
  // beside the case's own setup.exe.
  void copyDemoPackage();
  // A file of the test's fixtures (tests/e2e/fixtures) as a package file.
  void copyFixture(const std::string& fixture, const std::string& asName);
  // A file that the build made (its path as the build gives it) as a file of the case.
  void copyBuilt(const std::string& buildPath, const std::string& asName);
  void writeFile(const std::string& name, const std::string& bytes) const;
  void removeFile(const std::string& name);

  // Runs setup.exe from the case's folder with the script (UTF-8 lines).
  SetupResult run(const std::string& script, bool screenshotEveryStep = false) const;
  // Runs a command line as the shell starts one: CreateProcessA finds the program in it and
  // hands the program the whole line; no command interpreter. The script, the transcript and the
  // screenshots are the case's, as in run().
  SetupResult runCommand(const std::string& commandLine, const std::string& script,
                         bool screenshotEveryStep = false) const;

 private:
  std::string name_;
  std::string folder_;  // ends in a backslash
  std::string screenshots_;
};

// The folder of the build folder's screenshots kept under name (a Windows path), emptied.
std::string screenshotFolder(const std::string& name);

// Twips as pixels at the screen's resolution (1440 twips to the inch), as the host converts them.
int pixelsX(int twips);
int pixelsY(int twips);

// The setup.in1 of a package of the test's own: no files, no extensions, the given scheme.
std::string settingsFile(const std::string& programName, int backdropScheme,
                         bool showDescription = false, bool showContract = false);

}  // namespace vlq::e2e
