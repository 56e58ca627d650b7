// The sandbox's shortcuts: lnkinfo (liblnk) finds the target's local path, the arguments, the
// working folder and, for a program only, the icon location in the link files that the sandbox's
// shell writes; and the Programs folder they start from is the one the machine's registry names.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstring>
#include <map>
#include <string>

#include "SandboxTestSupport.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "platform/sandbox/ItalianLayout.h"
#include "platform/sandbox/ShellLinkFile.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox::test {
namespace {

struct LnkinfoOutput {
  int status = -1;
  std::map<std::string, std::string> fields;  // "Local path" -> its value, UTF-8

  // A field's value; the empty text when lnkinfo shows none.
  std::string operator[](const std::string& name) const {
    const auto at = fields.find(name);
    return at == fields.end() ? "" : at->second;
  }
};

// Runs lnkinfo on a host file and takes its "name : value" lines apart.
LnkinfoOutput lnkinfo(const std::filesystem::path& file) {
  LnkinfoOutput out;
  FILE* pipe = ::popen(("lnkinfo '" + file.string() + "' 2>&1").c_str(), "r");
  if (!pipe) return out;
  std::string text;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, got);
  out.status = ::pclose(pipe);
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || line.empty() || line[0] != '\t') continue;
    const std::size_t nameEnd = line.find_last_not_of("\t ", colon - 1);
    out.fields[line.substr(1, nameEnd)] = line.substr(std::min(colon + 2, line.size()));
  }
  return out;
}

struct Case {
  const char* target;  // UTF-8
  const char* arguments;
  const char* workingFolder;
  const char* iconLocation;  // empty: none
};

TEST_F(MachineTest, LnkinfoReadsTheSandboxShortcuts) {
  const Case cases[] = {
      {"C:\\Programmi\\Società\\Editor.EXE", "/a \"b c\"", "C:\\Programmi\\Società",
       "C:\\Programmi\\Società\\Editor.EXE"},
      {"C:\\Programmi\\Editor\\UnInstall.VLQUninstall", "", "C:\\Programmi\\Editor", ""},
      {"C:\\leggimi.txt", "-x", "C:\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    machine_->platform().shell.createShortcut("Tools\\Editor", "Editor", *utf8ToAnsi(c.target),
                                              c.arguments);
    const LnkinfoOutput out = lnkinfo(
        machine_->hostPath("C:\\WINDOWS\\Menu Avvio\\Programmi\\Tools\\Editor\\Editor.lnk"));
    ASSERT_EQ(out.status, 0) << "lnkinfo (package liblnk-utils) must be installed";
    EXPECT_EQ(out["Local path"], c.target);
    EXPECT_EQ(out["Working directory"], c.workingFolder);
    EXPECT_EQ(out["Command line arguments"], c.arguments);
    EXPECT_EQ(out["Icon location"], c.iconLocation);
  }
}

// Sets the current user's Shell Folders value "Programs", or deletes the whole key for nullptr.
void setProgramsFolder(Registry& registry, const char* folder) {
  if (!folder) {
    ASSERT_EQ(registry.deleteKey(regroot::CurrentUser, kShellFoldersKey), winerr::Success);
    return;
  }
  RegKeyHandle key(registry);
  ASSERT_EQ(registry.createKey(regroot::CurrentUser, kShellFoldersKey, 0, "", 0,
                               regaccess::AllButDelete, key.out(), nullptr),
            winerr::Success);
  ASSERT_EQ(registry.setValue(key.get(), "Programs", 0, regtype::Sz, textData(folder)),
            winerr::Success);
}

TEST_F(MachineTest, ShortcutsStartFromTheProgramsFolderTheRegistryNames) {
  setProgramsFolder(registry(), "C:\\Altrove\\Menu\\Programmi");
  machine_->platform().shell.createShortcut("..\\Gruppo", "Editor", "C:\\Editor.exe", "");
  EXPECT_EQ(fs().attributes("C:\\Altrove\\Menu\\Gruppo\\Editor.lnk") & fileattr::Directory, 0u);
}

TEST_F(MachineTest, ShortcutFailsWhenTheMachineNamesNoProgramsFolder) {
  setProgramsFolder(registry(), nullptr);
  try {
    machine_->platform().shell.createShortcut("", "Editor", "C:\\Editor.exe", "");
    ADD_FAILURE() << "a shortcut without a Programs folder";
  } catch (const PlatformError& error) {
    EXPECT_EQ(error.code(), winerr::PathNotFound);
  }
}

// A link file that the disk cannot take whole (here: a file size limit of 40 bytes, far short of a
// link) fails and leaves no file, not a torn one.
TEST_F(MachineTest, AShortcutThatCannotBeWrittenWholeLeavesNoFile) {
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 40;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool failed = false;
  try {
    machine_->platform().shell.createShortcut("Gruppo", "Editor", "C:\\Editor.exe", "");
  } catch (const PlatformError&) {
    failed = true;
  }
  ::setrlimit(RLIMIT_FSIZE, &before);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_TRUE(failed);
  EXPECT_FALSE(std::filesystem::exists(driveC() / "WINDOWS" / "Menu Avvio" / "Programmi" /
                                       "Gruppo" / "Editor.lnk"));
}

// A link whose StringData are UTF-16 (IsUnicode), as Windows and Wine write them, Wine counting
// the NUL that ends each: read back in the code page, each string ending before its NUL.
TEST(ShellLinkFile, ReadsUtf16StringsEndedByANul) {
  const std::u16string folder = u"C:\\Programmi\\Societ\u00e0";
  const std::u16string arguments = u"/nuovo \"\u00e8 bello\"";
  std::string bytes = shellLinkBytes({"C:\\Programmi\\Societ\xe0\\Editor.exe", "", "", ""});
  std::string strings;
  for (const std::u16string& text : {folder, arguments}) {
    const std::u16string counted = text + u'\0';
    strings += static_cast<char>(counted.size());
    strings += '\0';
    strings += utf16ToLittleEndian(counted);
  }
  bytes.insert(bytes.size() - 4, strings);  // before the ExtraData's TerminalBlock
  bytes[shelllink::kLinkFlagsOffset] |=
      static_cast<char>(shelllink::IsUnicode | shelllink::HasWorkingDir | shelllink::HasArguments);
  const ShellLinkContent link = readShellLink(bytes);
  EXPECT_EQ(link.target, "C:\\Programmi\\Societ\xe0\\Editor.exe");
  EXPECT_EQ(link.workingFolder, "C:\\Programmi\\Societ\xe0");
  EXPECT_EQ(link.arguments, "/nuovo \"\xe8 bello\"");
  EXPECT_EQ(link.iconLocation, "");
}

}  // namespace
}  // namespace vlq::sandbox::test
