// The demo built as a single file and tried under Wine as a user starts it: every round passes
// and leaves no unpacking folder, each round's changes those of the demo's package folder (the same
// uninstall log, the same machine afterwards), and
// both damaged copies say so, end with 4 and change nothing. DLLs of the names a program might
// load, planted beside the single file, are never loaded.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "Pack/bundle/SingleFile.h"
#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A round's changes without the digests of its shortcuts, which hold the times of their targets,
// new at each install.
std::string withoutShortcutDigests(const std::string& changes) {
  std::string out;
  for (std::size_t at = 0; at < changes.size();) {
    const std::size_t end = std::min(changes.find('\n', at), changes.size());
    std::string line = changes.substr(at, end - at);
    if (line.find(".lnk  ") != std::string::npos) line = line.substr(0, line.rfind(' '));
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

class PackSingleFileWineTest : public HostProgramTest {
 protected:
  fs::path build(const std::vector<std::string>& extra, const std::string& out) {
    std::vector<std::string> args{"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o",
                                  (folder_ / out).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result built = runProgram("", VLQ_PACK, args);
    EXPECT_EQ(built.exitCode, 0) << built.output;
    return folder_ / out;
  }
  Result tryPackage(const fs::path& package, const std::string& keep) {
    return runProgram("", VLQ_PACK,
                      {"try", package.string(), "--wine", "--keep", (folder_ / keep).string()});
  }
};

// The single file carries the program's name in UTF-8, which its windows are titled with, built
// from a description as bundled from a package.
TEST_F(PackSingleFileWineTest, CarriesTheProgramsNameInUtf8) {
  fs::copy(VLQ_SOURCE_DIR "/demo", folder_ / "demo", fs::copy_options::recursive);
  std::string description = readHostFile(folder_ / "demo" / "demo.toml");
  const std::string name = "name = \"Demo Editor\"";
  ASSERT_NE(description.find(name), std::string::npos);
  description.replace(description.find(name), name.size(), "name = \"Caffè Editor\"");
  write("demo/demo.toml", description);
  const fs::path single = folder_ / "caffe-setup.exe";
  const Result built = runProgram(
      "", VLQ_PACK,
      {"build", (folder_ / "demo" / "demo.toml").string(), "--single-file", "-o", single.string()});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_EQ(pack::unpackSingleFile(single, folder_ / "unpacked").programName, "Caffè Editor");
  // The version resource describes the program by the package's name, in the place it keeps.
  std::u16string described = u"Setup di Caffè Editor";
  described.resize(127, u' ');
  std::string bytes;
  for (const char16_t unit : described)
    bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  EXPECT_NE(readHostFile(single).find(bytes), std::string::npos);
  const Result bundled = runProgram(
      "", VLQ_PACK,
      {"bundle", (folder_ / "unpacked").string(), "-o", (folder_ / "again.exe").string()});
  ASSERT_EQ(bundled.exitCode, 0) << bundled.output;
  EXPECT_EQ(readHostFile(folder_ / "again.exe"), readHostFile(single));
}

TEST_F(PackSingleFileWineTest, InstallsAsTheFolderDoesAndDamagedCopiesChangeNothing) {
  const Result single = tryPackage(build({"--single-file"}, "demo-setup.exe"), "single");
  EXPECT_EQ(single.exitCode, 0) << single.output;
  EXPECT_EQ(count(single.output, "\n  passed\n"), 8u + 2u) << single.output;
  EXPECT_EQ(count(single.output, "== A damaged copy: "), 2u);
  EXPECT_EQ(count(single.output, "FAILED"), 0u) << single.output;
  for (const char* copy : {"damaged-1", "damaged-2"})
    EXPECT_NE(readHostFile(folder_ / "single" / copy / "damaged.txt")
                  .find("text=\"Il file demo-setup.exe è danneggiato o incompleto. Scaricatelo "
                        "di nuovo.\""),
              std::string::npos)
        << copy;

  const Result folder = tryPackage(build({}, "demo"), "folder");
  EXPECT_EQ(folder.exitCode, 0) << folder.output;
  for (const char* round :
       {"round-1", "round-2", "round-3", "round-4", "round-5", "round-6", "round-7", "round-8"})
    EXPECT_EQ(withoutShortcutDigests(readHostFile(folder_ / "single" / round / "changes.txt")),
              withoutShortcutDigests(readHostFile(folder_ / "folder" / round / "changes.txt")))
        << round;
}

TEST_F(PackSingleFileWineTest, APlantedDllBesideItIsNotLoaded) {
  const fs::path single = build({"--single-file"}, "demo-setup.exe");
  // A DLL that leaves NAME.loaded beside itself when it is loaded.
  write("planted.c", R"(#include <windows.h>
BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  wchar_t path[MAX_PATH + 8];
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH && GetModuleFileNameW(self, path, MAX_PATH)) {
    lstrcatW(path, L".loaded");
    CloseHandle(CreateFileW(path, GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0));
  }
  return TRUE;
}
)");
  const fs::path dll = folder_ / "planted.dll";
  ASSERT_EQ(runProgram("", "i686-w64-mingw32-gcc",
                       {"-shared", "-o", dll.string(), (folder_ / "planted.c").string()})
                .exitCode,
            0);
  const char* names[] = {"bcrypt.dll",    "cabinet.dll", "crypt32.dll", "version.dll",
                         "cryptbase.dll", "uxtheme.dll", "dwmapi.dll"};
  for (const char* name : names) fs::copy_file(dll, folder_ / name);
  write("quit.script", "click Cm_Esci\nanswer Yes\n");
  const std::string prefix = "VLQ_WINEPREFIX=" + (folder_ / "prefix").string();
  const std::string script = "VLQ_SCRIPT=Z:" + (folder_ / "quit.script").string();
  const Result quit = runProgram(prefix + " '" + script + "'", VLQ_WINE_EXEC, {single.string()});
  EXPECT_EQ(quit.exitCode, 1) << quit.output;  // setup ran and was quit
  for (const char* name : names)
    EXPECT_FALSE(fs::exists(folder_ / (std::string(name) + ".loaded"))) << name;
  // The DLL does leave its file when a program loads it.
  std::string windowsPath = "Z:" + dll.string();
  for (char& c : windowsPath)
    if (c == '/') c = '\\';
  runProgram(prefix, VLQ_WINE_EXEC, {"rundll32", windowsPath + ",Nothing"});
  EXPECT_TRUE(fs::exists(folder_ / "planted.dll.loaded"));
}

// With /S, which it passes on to setup.exe, the single file shows nothing either: a damaged copy
// ends with 4 and no message, a sound one installs without a window and ends as setup.exe does.
TEST_F(PackSingleFileWineTest, SilentlyADamagedCopyEndsWithItsCodeAlone) {
  const fs::path single = build({"--single-file"}, "demo-setup.exe");
  std::string bytes = readHostFile(single);
  bytes[bytes.size() / 2] ^= 1;  // inside the carried package
  write("damaged-setup.exe", bytes);
  write("empty.script", "");
  const std::string environment = "VLQ_WINEPREFIX=" + (folder_ / "prefix").string() +
                                  " 'VLQ_SCRIPT=Z:" + (folder_ / "empty.script").string() +
                                  "' 'VLQ_TRANSCRIPT=Z:" + (folder_ / "transcript.txt").string() +
                                  "'";
  const Result damaged =
      runProgram(environment, VLQ_WINE_EXEC, {(folder_ / "damaged-setup.exe").string(), "/S"});
  EXPECT_EQ(damaged.exitCode, 4) << damaged.output;
  EXPECT_FALSE(fs::exists(folder_ / "transcript.txt")) << readHostFile(folder_ / "transcript.txt");

  const Result sound = runProgram(environment, VLQ_WINE_EXEC, {single.string(), "/S"});
  EXPECT_EQ(sound.exitCode, 0) << sound.output;
  const std::string transcript = readHostFile(folder_ / "transcript.txt");
  EXPECT_EQ(transcript.find("\nwindow "), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("Installazione Completata"), std::string::npos) << transcript;
  EXPECT_TRUE(fs::exists(folder_ / "prefix" / "drive_c" / "Program Files" / "VLQ Demo"));
}

}  // namespace
}  // namespace vlq::test
