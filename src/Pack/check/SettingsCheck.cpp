// setup.in1 read field by field as setup reads it, its texts, the picture and the uninstaller.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>

#include "Pack/SandboxPlaceholder.h"
#include "Pack/check/PackageCheck.h"
#include "Pack/check/PeSignature.h"
#include "Pack/check/PictureProblems.h"
#include "Pack/check/TextChecks.h"
#include "platform/Errors.h"
#include "platform/PictureFile.h"
#include "platform/WindowsNames.h"
#include "platform/sandbox/ItalianLayout.h"

namespace vlq::pack {

namespace {

constexpr const char* kIn1 = "setup.in1";

// A field of the kind its place asks for; a field of another kind is the sign of a field missing
// or added before it, which shifts every later one.
void checkKind(PackageCheck& check, const SettingsFieldLayout& at, const PackageField& field,
               int line) {
  if (at.kind() == ValueKind::Flag && field.kind != FieldKind::Empty && !field.equalsNumber(0) &&
      !field.equalsNumber(1))
    check.error("not-a-flag", kIn1, line, at.name,
                "\"" + field.text +
                    "\" is no flag (0 or 1): a field missing or added before it shifts the later "
                    "fields; setup takes the flag as off");
  if (at.kind() == ValueKind::Text) {
    if (field.kind == FieldKind::Number && at.name != std::string_view("ProgramVersion"))
      check.warning("number-for-text", kIn1, line, at.name,
                    "the number " + field.text +
                        " where a text stands: a field missing or added before it shifts the "
                        "later fields; setup takes it as the text \"" +
                        field.text + "\"");
    check.checkText(kIn1, line, at.name, field.text);
  }
  if (at.kind() == ValueKind::Count) {
    const auto value = field.numericValue();
    if (value && *value != std::trunc(*value))
      check.warning("not-whole", kIn1, line, at.name,
                    field.text + " is not a whole number; setup rounds it to the nearest one");
  }
}

void checkTextFile(PackageCheck& check, const char* name, bool shown, const char* flag) {
  const auto bytes = check.read(name);
  if (!bytes) {
    if (shown)
      check.error("missing-file", name, 0, name,
                  std::string("missing while ") + flag + " is 1; setup shows an empty page");
    return;
  }
  int line = 1;
  std::size_t start = 0;
  while (start <= bytes->size()) {
    std::size_t end = bytes->find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes->size();
    check.checkText(name, line, "text", bytes->substr(start, end - start));
    if (end < bytes->size() && (*bytes)[end] == '\r' && end + 1 < bytes->size() &&
        (*bytes)[end + 1] == '\n')
      ++end;
    start = end + 1;
    ++line;
  }
}

void checkPicture(PackageCheck& check) {
  std::error_code error;
  const auto size = std::filesystem::file_size(check.dir / "setup.fig", error);
  if (error) {
    check.warning("missing-file", "setup.fig", 0, "picture", "missing; setup shows no picture");
    return;
  }
  if (size > kMaxPictureSize) {
    check.error("too-large", "setup.fig", 0, "picture",
                "larger than " + std::to_string(kMaxPictureSize >> 20) +
                    " MiB; it is not read, and setup holds the whole file in memory to show it");
    return;
  }
  const auto bytes = check.read("setup.fig");
  // As the image box reads it: a whole BMP, or no picture.
  if (!bytes || pictureKind(*bytes) != PictureKind::Bitmap) {
    check.error("not-bmp", "setup.fig", 0, "picture",
                "not a whole BMP picture; setup shows an empty picture");
    return;
  }
  for (const PictureProblem& problem : pictureProblems(*bytes))
    check.warning(problem.id, "setup.fig", 0, "picture", problem.text);
}

// A Windows program of the package without an Authenticode signature.
void checkSigned(PackageCheck& check, const std::string& file, const std::string& field,
                 const std::string& shownAs) {
  const auto start = check.readStart(file, kPeHeadersRead);
  if (start && peSigned(*start) == false)
    check.note("unsigned", file, 0, field,
               "not signed; Windows shows " + shownAs +
                   " as from an unknown publisher (vlq-pack build --sign signs it)");
}

// The program that starts the package: setup.exe for Windows, or the sandbox's setup.
void checkSetupProgram(PackageCheck& check) {
  if (const auto windows = check.readStart("setup.exe", 2)) {
    if (windows->compare(0, 2, "MZ") != 0)
      check.error("not-executable", "setup.exe", 0, "setup",
                  "not a Windows executable (no \"MZ\"); the package cannot be started");
    else
      checkSigned(check, "setup.exe", "setup", "the installer");
  } else if (!check.readStart("setup", 0)) {
    check.error("missing-file", "setup.exe", 0, "setup",
                "missing, and no setup of the sandbox either; the package cannot be started");
  }
}

void checkUninstaller(PackageCheck& check) {
  // Enough to tell the placeholder from a longer file and to see "MZ".
  const auto bytes = check.readStart("Un.e", sizeof kPlaceholderUninstaller);
  if (!bytes)
    check.error("missing-file", "Un.e", 0, "uninstaller",
                "missing; setup still registers an uninstall command naming a Zapura.exe that is "
                "not there");
  else if (*bytes == kPlaceholderUninstaller) {
    // Accepted in a package for the sandbox; a package with setup.exe is for Windows.
    if (check.readStart("setup.exe", 0))
      check.error("placeholder-uninstaller", "Un.e", 0, "uninstaller",
                  "the sandbox's placeholder in a package for Windows; setup installs it as "
                  "Zapura.exe and the uninstall cannot run");
  } else if (bytes->compare(0, 2, "MZ") != 0)
    check.error("not-executable", "Un.e", 0, "uninstaller",
                "not a Windows executable (no \"MZ\"); setup installs it as Zapura.exe and the "
                "uninstall cannot run");
  else
    checkSigned(check, "Un.e", "uninstaller", "the uninstaller (Zapura.exe)");
}

void readSettings(PackageCheck& check) {
  const auto bytes = check.read(kIn1);
  if (!bytes) {
    check.error("missing-file", kIn1, 0, kIn1, "missing; setup cannot start");
    return;
  }
  std::size_t count = 0;
  int line = 1;
  try {
    readPackageSettings(*bytes, check.settings, [&](const PackageField& field, int fieldLine) {
      line = fieldLine;
      check.settingsLines.push_back(fieldLine);
      checkKind(check, kSettingsFields[count], field, fieldLine);
      ++count;
    });
  } catch (const EndOfFileError&) {
    check.error("cut-short", kIn1, line, count < in1::Count ? kSettingsFields[count].name : kIn1,
                "setup.in1 ends after " + std::to_string(count) + " of its " +
                    std::to_string(in1::Count) +
                    " fields; setup keeps the defaults of this field and the later ones "
                    "(pages and stages they switch on are left out)");
  } catch (const ConversionError&) {
    check.error("bad-number", kIn1, line, kSettingsFields[count - 1].name,
                "is no number from -32768 to 32767: a field missing or added before it shifts "
                "the later fields; setup stops reading setup.in1 here, this field and the later "
                "ones keep their defaults");
  }
}

}  // namespace

void checkSettings(PackageCheck& check) {
  readSettings(check);
  const PackageSettings& s = check.settings;
  if (s.BackdropScheme < 0 || s.BackdropScheme > 6)
    check.warning("out-of-range", kIn1, check.settingsLine(in1::BackdropScheme), "BackdropScheme",
                  std::to_string(s.BackdropScheme) +
                      " is no colour scheme of 0 to 6; setup paints no band of the backdrop");
  // The folder name may name levels, each a name of its own.
  for (std::size_t start = 0; start <= s.DefaultFolderName.size();) {
    std::size_t end = s.DefaultFolderName.find('\\', start);
    if (end == std::string::npos) end = s.DefaultFolderName.size();
    const std::string level = s.DefaultFolderName.substr(start, end - start);
    if (const auto problem = level.empty() ? std::nullopt : windowsNameProblem(level))
      check.error("windows-name", kIn1, check.settingsLine(in1::DefaultFolderName),
                  "DefaultFolderName",
                  *problem + "; setup cannot make the program folder it proposes");
    start = end + 1;
  }
  const std::string folder = std::string(sandbox::kProgramFilesFolder) + "\\" + s.DefaultFolderName;
  if (folder.size() > kMaxFolderLength)
    check.error("too-long", kIn1, check.settingsLine(in1::DefaultFolderName), "DefaultFolderName",
                "the folder \"" + folder + "\" is " + std::to_string(folder.size()) +
                    " characters on the Italian machine, more than the " +
                    std::to_string(kMaxFolderLength) +
                    " of a Windows folder; setup cannot make the proposed program folder and "
                    "ends without installing");
  const std::string* captions[] = {&s.InstallTypeCaption1, &s.InstallTypeCaption2,
                                   &s.InstallTypeCaption3};
  // The captions are given to the install types only while the count switches them on.
  const int offered = countSwitchesOn(s.InstallTypeCount) ? check.offeredInstallTypes() : 0;
  for (int i = 0; i < offered; ++i) {
    const std::size_t field = in1::InstallTypeCaption1 + static_cast<std::size_t>(i);
    if (captions[i]->empty())
      check.warning("empty-caption", kIn1, check.settingsLine(field), kSettingsFields[field].name,
                    "empty while InstallTypeCount offers this type; setup shows a blank option");
  }
  if (s.InstallTypeCount < 0)
    check.warning("out-of-range", kIn1, check.settingsLine(in1::InstallTypeCount),
                  "InstallTypeCount",
                  std::to_string(s.InstallTypeCount) +
                      " is negative; setup offers three install types, all of them without a "
                      "caption");
  checkTextFile(check, "setup.tx_", s.ShowDescription, "ShowDescription");
  checkTextFile(check, "setup.ct_", s.ShowContract, "ShowContract");
  checkPicture(check);
  checkUninstaller(check);
  checkSetupProgram(check);
}

}  // namespace vlq::pack
