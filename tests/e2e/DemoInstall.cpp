/*
 * Puts together the script that drives the wizard, the paths the install is expected to fill, and
 * the cleaning around each test. installedFiles and shortcuts derive their paths from one Folders
 * object, and removeInstall walks the same lists, so an entry added there is also cleared. SetUp
 * cleans and then sets a file type for .txt, install runs the script, and TearDown cleans again
 * and restores .txt.
 */
#include "e2e/DemoInstall.h"

namespace vlq::e2e {

namespace {

// The folder where the wizard's folder list opens: c:\Programmi on an Italian Windows, else the
// system's folder for programs.
std::string proposedParentFolder() {
  if (folderExists("c:\\Programmi")) return "c:\\Programmi";
  const auto programFiles = registryValue(
      HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
  return programFiles ? programFiles->data.c_str() : "";
}

}  // namespace

// install appends the answers directly, so the last line has to keep its line end.
const std::string kWalkToInstall =
    "key Enter\n"
    "click O_Accetto(0)\n"
    "key Enter\n"
    "key Escape\n"
    "answer No\n"
    "key Enter\n"
    "type T_NomeGruppo " +
    kGroup +
    "\n"
    "key Enter\n"
    "key Enter\n"
    "key Enter\n"
    "click Cm_About\n"
    "close\n"
    "key Enter\n";

// Members are initialised in declaration order, so programs has to stay declared before group.
// installedFiles appends bare names to program, windows, system and fonts, which therefore need a
// closing backslash.
Folders::Folders()
    : program(proposedParentFolder() + "\\VLQ Demo\\"),
      windows(windowsFolder()),
      system(systemFolder()),
      fonts(shellFolder("Fonts") + "\\"),
      programs(shellFolder("Programs")),
      desktop(shellFolder("Desktop")),
      group(programs + "\\" + kGroup) {}

std::vector<InstalledFile> installedFiles(const Folders& f) {
  return {{0, f.program + "demo.exe"},
          {1, f.program + "Leggimi.txt"},
          {2, f.program + "Esempi\\esempio.vdm"},
          {4, f.system + "vlqdemo.dll"},
          {5, f.windows + "vlqdemo.ini"},
          {6, f.fonts + "VLQDemo.ttf"},
          {7, f.program.substr(0, 3) + "vlqdemo.key"}};
}

std::vector<Shortcut> shortcuts(const Folders& f) {
  return {{f.group + "\\Demo Editor.lnk", {f.program + "demo.exe", ""}},
          {f.group + "\\Leggimi.lnk", {f.program + "Leggimi.txt", ""}},
          {f.desktop + "\\Demo Editor.lnk", {f.program + "demo.exe", "/nuovo"}},
          {f.group + "\\UnInstall Demo Editor.lnk", {f.program + "UnInstall.VLQUninstall", ""}}};
}

Lines logLines(const std::string& path) {
  Lines lines;
  const std::optional<std::string> bytes = fileBytes(path);
  if (!bytes) return lines;
  // The bytes a, CR, LF, b give "a" and "b (no CR LF)". A CR LF at the very end adds no empty
  // line, since at then equals the size.
  for (std::size_t at = 0; at < bytes->size();) {
    const std::size_t end = bytes->find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes->substr(at) + " (no CR LF)");
      break;
    }
    lines.push_back(bytes->substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

void DemoInstallTest::SetUp() {
  removeInstall();
  // Read before the new type is written over it. Key and value are recorded separately, because
  // the key can exist without a default value, and TearDown treats that as a case of its own.
  textKeyExisted_ = registryKeyExists(HKEY_CLASSES_ROOT, ".txt");
  previousTextType_ = registryValue(HKEY_CLASSES_ROOT, ".txt", "");
  setRegistryText(HKEY_CLASSES_ROOT, ".txt", "", kTextType);
}

void DemoInstallTest::TearDown() {
  removeInstall();
  if (!textKeyExisted_)
    deleteRegistryKey(HKEY_CLASSES_ROOT, ".txt");
  else if (previousTextType_)
    setRegistryText(HKEY_CLASSES_ROOT, ".txt", "", previousTextType_->data.c_str());
  else
    deleteRegistryValue(HKEY_CLASSES_ROOT, ".txt", "");
}

// Also runs before anything is installed, so paths and keys may be absent. The .txt key itself is
// left to TearDown.
void DemoInstallTest::removeInstall() const {
  for (const auto& file : installedFiles(f_)) removePath(file.target);
  for (const Shortcut& shortcut : shortcuts(f_)) removePath(shortcut.link);
  for (const std::string& path :
       {f_.program, f_.windows + "Zapura.exe", f_.system + "Guide VLQ", f_.group})
    removePath(path);
  for (const char* key : {".VLQUninstall", "VLQUninstall", ".vdm", "vdmfileA", "txtfileA"})
    deleteRegistryKey(HKEY_CLASSES_ROOT, key);
  deleteRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKey);
  deleteRegistryKey(HKEY_LOCAL_MACHINE, "Software\\VLQ Demo");
  deleteRegistryKey(HKEY_CURRENT_USER, "Software\\VLQ Demo");
}

SetupResult DemoInstallTest::install(SetupCase& run, const std::string& answers,
                                     bool screenshotEveryStep) const {
  SetupResult result = run.run(kWalkToInstall + answers, screenshotEveryStep);
  // ASSERT cannot be used in a function that returns a value; with EXPECT the caller gets the
  // result even after a failure.
  EXPECT_FALSE(result.timedOut) << result.dump();
  EXPECT_EQ(result.exitCode, 0u) << result.dump();
  return result;
}

}  // namespace vlq::e2e
