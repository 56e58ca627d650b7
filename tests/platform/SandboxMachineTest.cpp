// A new machine: its host layout, the Italian Windows folders and Shell Folders values, the
// settings file; an existing machine is opened as it was left.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Errors.h"
#include "platform/SandboxTestSupport.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "platform/sandbox/ItalianLayout.h"
#include "platform/sandbox/MachineSettings.h"
#include "platform/sandbox/SandboxShell.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox::test {
namespace {

class NewMachine : public MachineTest {
 protected:
  // Failures come back as texts that are no folder, so a comparison in a test shows which step
  // failed. The lookup goes through the registry functions as a program's would.
  std::string shellFolder(const std::string& name) {
    RegKeyHandle key(registry());
    // These functions return an error number, so anything but 0 means failure.
    if (registry().openKey(regroot::CurrentUser, kShellFoldersKey, 0, regaccess::Read, key.out()))
      return "no key";
    uint32_t type = 0;
    std::vector<uint8_t> text(260);
    uint32_t size = 0;
    if (registry().queryValue(key.get(), name, &type, text, &size)) return "no value";
    // The size includes the closing NUL, which must be there. Size 0 is ruled out first, because
    // size - 1 would wrap round and index far outside the buffer.
    if (type != regtype::Sz || size == 0 || text[size - 1] != 0) return "not a text";
    // Leaves out the NUL, which would otherwise make the string unequal to the expected path.
    return std::string(text.begin(), text.begin() + (size - 1));
  }
};

TEST_F(NewMachine, HasItsSettingsRegistryAndDriveFolders) {
  EXPECT_TRUE(std::filesystem::is_regular_file(machineFolder() / "machine.ini"));
  EXPECT_TRUE(std::filesystem::is_regular_file(machineFolder() / "registry.reg"));
  EXPECT_TRUE(std::filesystem::is_directory(driveC()));
  EXPECT_EQ(MachineSettings::italian(), MachineSettings::read(machineFolder() / "machine.ini"));
  // Drive A is listed although it has no medium: existing and being ready are separate questions.
  // The letter is accepted in lower case as well.
  EXPECT_EQ((std::vector<char>{'A', 'C'}), fs().drives());
  EXPECT_FALSE(fs().driveReady('A'));
  EXPECT_TRUE(fs().driveReady('c'));
  // The header has 36 characters and the line end 2, hence 38. The file is converted from UTF-16
  // before the comparison.
  EXPECT_EQ("Windows Registry Editor Version 5.00\r\n",
            utf16FileText(readHostFile(machineFolder() / "registry.reg")).substr(0, 38));
}

TEST_F(NewMachine, IsLaidOutAsAnItalianWindows) {
  // Equality with Directory alone also rules out hidden, system or read-only on these folders.
  for (const char* folder :
       {"C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM", "C:\\WINDOWS\\FONTS", "C:\\WINDOWS\\Menu Avvio",
        "C:\\WINDOWS\\Menu Avvio\\Programmi",
        "C:\\WINDOWS\\Menu Avvio\\Programmi\\Esecuzione automatica", "C:\\WINDOWS\\Desktop",
        "C:\\WINDOWS\\Preferiti", "C:\\WINDOWS\\SendTo", "C:\\Programmi"})
    EXPECT_EQ(fileattr::Directory, fs().attributes(folder)) << folder;
  // The names are the host's names too, in their case.
  EXPECT_TRUE(std::filesystem::is_directory(driveC() / "WINDOWS" / "Menu Avvio" / "Programmi" /
                                            "Esecuzione automatica"));
  char buffer[64];
  // The result counts characters without the closing NUL: 10 for C:\WINDOWS, and 7 more for
  // \SYSTEM.
  ASSERT_EQ(10u, machine_->platform().system.getWindowsDirectory(buffer, sizeof buffer));
  EXPECT_EQ(std::string("C:\\WINDOWS"), buffer);
  ASSERT_EQ(17u, machine_->platform().system.getSystemDirectory(buffer, sizeof buffer));
  EXPECT_EQ(std::string("C:\\WINDOWS\\SYSTEM"), buffer);
}

TEST_F(NewMachine, ShellFoldersNameTheFoldersWithoutATrailingBackslash) {
  EXPECT_EQ("C:\\WINDOWS\\Menu Avvio\\Programmi", shellFolder("Programs"));
  EXPECT_EQ("C:\\WINDOWS\\Menu Avvio", shellFolder("Start Menu"));
  EXPECT_EQ("C:\\WINDOWS\\Desktop", shellFolder("Desktop"));
  // Asked for in lower case, as value names are matched without regard to case.
  EXPECT_EQ("C:\\WINDOWS\\Preferiti", shellFolder("favorites"));
  EXPECT_EQ("C:\\WINDOWS\\Menu Avvio\\Programmi\\Esecuzione automatica", shellFolder("Startup"));
  EXPECT_EQ("C:\\WINDOWS\\SendTo", shellFolder("SendTo"));
  EXPECT_EQ("C:\\WINDOWS\\FONTS", shellFolder("Fonts"));
}

TEST_F(NewMachine, TheProgramFolderIsThatOfTheProgramPath) {
  EXPECT_EQ("C:\\Pacchetto", machine_->platform().system.programFolder());
  // Forward slashes and a lower case drive letter are brought into the usual form. The root keeps
  // its backslash, unlike C:\Pacchetto above, since "C:" alone does not name the root.
  machine_->setProgramPath("c:/setup.exe");
  EXPECT_EQ("C:\\", machine_->platform().system.programFolder());
  // A name without a folder is taken from the program's folder, now the root of C.
  EXPECT_EQ(driveC() / "file.txt", machine_->hostPath("file.txt"));
}

// The system's date and number texts follow the locale of the machine's settings.
TEST_F(NewMachine, TheSystemShowsDatesAndNumbersInTheLocaleOfItsSettings) {
  // 5 March, so day and month differ and a swapped order would show; every part but the year has
  // one digit, which tests the leading zeros.
  const LocalTime moment{2024, 3, 5, 9, 7, 2};
  EXPECT_EQ("05/03/2024 09:07:02", machine_->platform().system.generalDate(moment));
  EXPECT_EQ("1.234.567", machine_->platform().system.groupedDigits(1234567));

  MachineSettings settings = MachineSettings::read(machineFolder() / "machine.ini");
  settings.shortDateFormat = "yyyy-MM-dd";
  settings.timeFormat = "H.mm";
  settings.thousandsSeparator = " ";
  // The running machine keeps the settings it was opened with; the new ones count after reopen().
  settings.write(machineFolder() / "machine.ini");
  reopen();
  // "H" gives 9 without a leading zero, "mm" gives 07, and with no seconds in the format none are
  // shown.
  EXPECT_EQ("2024-03-05 9.07", machine_->platform().system.generalDate(moment));
  EXPECT_EQ("1 234 567", machine_->platform().system.groupedDigits(1234567));
}

TEST_F(NewMachine, IsOpenedAgainAsItWasLeft) {
  // C:\Programmi belongs to the layout of a new machine. If opening laid the folders out again, it
  // would be back after reopen().
  fs().removeFolder("C:\\Programmi");
  fs().createFolder("C:\\Mio");
  reopen();
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().attributes("C:\\Programmi"));
  EXPECT_EQ(fileattr::Directory, fs().attributes("C:\\Mio"));
}

TEST(MachineSettings, AreReadWithCommentsQuotesAndOtherDrives) {
  const TemporaryFolder folder;
  writeHostFile(folder.path() / "machine.ini",
                "; a machine\n"
                "[Drives]\n"
                "d = dischi/D\n"
                "C=/abs/C\n"
                "A=\n"
                "\n"
                "[System]\n"
                "WindowsFolder=D:\\WINNT\\\n"
                "SystemFolder=D:\\WINNT\\System32\n"
                "CodePage=1252\n"
                "[Locale]\n"
                "ShortDate=yyyy-MM-dd\n"
                "Time=\"H.mm\"\n"
                "ThousandsSeparator=\" \"\n");
  const MachineSettings settings = MachineSettings::read(folder.path() / "machine.ini");
  // The drives come out in the order of their letters, not of the file, which has D, C, A. The
  // lower case "d" becomes D, and an empty value means a drive without a folder. A relative path
  // is kept as written.
  EXPECT_EQ((std::vector<DriveSetting>{{'A', std::nullopt},
                                       {'C', std::filesystem::path("/abs/C")},
                                       {'D', std::filesystem::path("dischi/D")}}),
            settings.drives);
  // The file gives this folder with a trailing backslash; reading drops it.
  EXPECT_EQ("D:\\WINNT", settings.windowsFolder);
  EXPECT_EQ("D:\\WINNT\\System32", settings.systemFolder);
  EXPECT_EQ("yyyy-MM-dd", settings.shortDateFormat);
  EXPECT_EQ("H.mm", settings.timeFormat);
  // Without its quotes the value would be lost among the blanks around it.
  EXPECT_EQ(" ", settings.thousandsSeparator);

  // Writing must quote the single space again, or the settings read back would not be equal.
  settings.write(folder.path() / "copy.ini");
  EXPECT_EQ(settings, MachineSettings::read(folder.path() / "copy.ini"));
}

TEST(MachineSettings, RefuseWhatTheyDoNotKnow) {
  const TemporaryFolder folder;
  // Each text breaks one rule: an unknown name, a Windows folder without a drive, a code page
  // other than 1252, a drive of two letters, the same drive twice in different case, and no
  // Windows folders at all.
  for (const std::string text :
       {"[System]\nWindowsFolder=C:\\W\nSystemFolder=C:\\S\nColour=blue\n",
        "[System]\nWindowsFolder=WINDOWS\nSystemFolder=C:\\S\n",
        "[System]\nWindowsFolder=C:\\W\nSystemFolder=C:\\S\nCodePage=850\n",
        "[Drives]\nCC=x\n[System]\nWindowsFolder=C:\\W\nSystemFolder=C:\\S\n",
        "[Drives]\nC=x\nc=y\n[System]\nWindowsFolder=C:\\W\nSystemFolder=C:\\S\n",
        "[Drives]\nC=x\n"}) {
    writeHostFile(folder.path() / "machine.ini", text);
    EXPECT_THROW(MachineSettings::read(folder.path() / "machine.ini"), Error) << text;
  }
}

}  // namespace
}  // namespace vlq::sandbox::test

namespace vlq::sandbox::test {
namespace {

TEST_F(MachineTest, ShellRecordsWhatItWouldOpenAndRunsNothing) {
  Shell& shell = machine_->platform().shell;
  shell.openDocument("mailto:a@example.com?Subject=VLQ-Setup1.00");
  shell.openDocument("http://example.com/\r\nrestart");  // a line end cannot forge a request
  shell.restartWindows();
  reopen();
  // Carriage return and line feed each become a space, hence two before "restart". The list is
  // read after reopening, so the requests have to outlast the machine object that recorded them.
  EXPECT_EQ(machine_->shell().requests(),
            (std::vector<std::string>{"open mailto:a@example.com?Subject=VLQ-Setup1.00",
                                      "open http://example.com/  restart", "restart"}));
}

}  // namespace
}  // namespace vlq::sandbox::test

namespace vlq::sandbox::test {
namespace {

// One kind of unreadable registry: make() puts it at the given path, and message is a part of the
// error expected. A function is needed because one case makes a folder instead of a file.
struct RefusedRegistry {
  const char* name;
  std::function<void(const std::filesystem::path& file)> make;
  const char* message;
  friend void PrintTo(const RefusedRegistry& c, std::ostream* os) { *os << c.name; }
};

class RefusedRegistryFile : public ::testing::TestWithParam<RefusedRegistry> {};

// A registry file that the machine cannot read stops it from opening with the file and the line,
// and leaves its folder as it was: a machine's, or one that would have become a machine.
TEST_P(RefusedRegistryFile, StopsTheMachineAndChangesNothing) {
  // Both starts are tried, as a new machine has a layout to write and an existing one does not;
  // neither may write before the registry has been read.
  for (const bool isMachine : {true, false}) {
    SCOPED_TRACE(isMachine ? "a machine" : "a new machine");
    const TemporaryFolder temporary;
    const auto folder = temporary.path() / "m";
    // The returned machine is destroyed at the end of this statement, which leaves a complete
    // machine folder that nobody has open.
    if (isMachine) SandboxMachine::open(folder, "");
    std::filesystem::create_directories(folder);
    // Clears the way for make(): the case that creates a folder would otherwise meet the machine's
    // own file. Removing a file that is not there is no error.
    std::filesystem::remove(folder / "registry.reg");
    GetParam().make(folder / "registry.reg");
    // Taken after make() and of the parent folder, so a file left beside "m" would be noticed as
    // well.
    const auto before = folderContents(temporary.path());
    try {
      SandboxMachine::open(folder, "C:\\Pacchetto\\setup.exe");
      // Records the failure without leaving the test, so the folder is still compared below.
      ADD_FAILURE() << "opened";
    } catch (const Error& error) {
      EXPECT_NE(std::string::npos, std::string(error.what()).find(GetParam().message))
          << error.what();
    }
    EXPECT_EQ(before, folderContents(temporary.path()));
  }
}

void writeRegistry(const std::filesystem::path& file, const std::u16string& lines) {
  writeHostFile(file, utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n" + lines));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedRegistryFile,
    ::testing::Values(
        RefusedRegistry{"HexThatIsNotBytes",
                        [](const auto& file) {
                          writeRegistry(file, u"[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:zz\r\n");
                        },
                        "registry.reg:4: "},
        RefusedRegistry{"UnknownRoot",
                        [](const auto& file) { writeRegistry(file, u"[HKEY_NOWHERE\\X]\r\n"); },
                        "registry.reg:3: "},
        RefusedRegistry{"KeyTooDeep",
                        [](const auto& file) {
                          std::u16string key = u"[HKEY_LOCAL_MACHINE";
                          // 30000 levels against a limit of 512: the depth has to be refused with
                          // an error, however long the key is.
                          for (int i = 0; i < 30000; ++i) key += u"\\k";
                          writeRegistry(file, key + u"]\r\n");
                        },
                        "registry.reg:3: the key lies deeper than 512 levels"},
        RefusedRegistry{"AFolder",
                        [](const auto& file) { std::filesystem::create_directory(file); },
                        "registry.reg is a folder"}),
    ::vlq::test::CaseName());

// A new machine laid out over a registry file keeps every key and value of it as it was written.
TEST(NewMachineOverARegistryFile, KeepsItsKeysAndValuesAsTheyWere) {
  const TemporaryFolder temporary;
  const auto folder = temporary.path() / "m";
  std::filesystem::create_directories(folder);
  // Covers text outside the code page, an expandable text, a number and a type number that has no
  // name; the last must survive even though nothing here understands it.
  const std::u16string tipi =
      u"\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tipi]\r\n"
      u"\"sz\"=\"più Ω 中\"\r\n"
      u"\"expand\"=hex(2):25,00,a9,03,25,00,00,00\r\n"
      u"\"dword\"=dword:0000002a\r\n"
      u"\"strano\"=hex(12345):09\r\n";
  const std::u16string users = u"\r\n[HKEY_USERS\\.DEFAULT\\Ωmega 中]\r\n\"Ωname\"=\"val\"\r\n";
  writeRegistry(folder / "registry.reg", u"; commento\r\n" + tipi + users);
  const auto machine = SandboxMachine::open(folder, "");
  const std::string text = utf16FileText(readHostFile(folder / "registry.reg"));
  // The section is searched as one block with an empty line after it, so its values must keep
  // their order and form, and none may be added to the key.
  EXPECT_NE(std::string::npos, text.find(utf16ToUtf8(tipi) + "\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find(utf16ToUtf8(users) + "\r\n")) << text;
  // The layout's own values go into the same file. Four backslashes here are two in the file,
  // where the registry format doubles each one.
  EXPECT_NE(std::string::npos,
            text.find("\"Programs\"=\"C:\\\\WINDOWS\\\\Menu Avvio\\\\Programmi\""))
      << text;
}

struct ProgramPlace {
  const char* name;
  const char* settings;  // machine.ini, none for a folder that is no machine yet
  const char* program;   // relative to the folder
  const char* expected;  // the Windows path, or a part of the error
  friend void PrintTo(const ProgramPlace& c, std::ostream* os) { *os << c.name; }
};

class ProgramInTheMachine : public ::testing::TestWithParam<ProgramPlace> {};

// The place of a program in a machine's drives, found from its settings or from those a new
// machine would get, without writing anything.
TEST_P(ProgramInTheMachine, IsFoundFromTheDrivesBeforeAnythingIsWritten) {
  const TemporaryFolder temporary;
  const auto folder = temporary.path() / "m";
  // Without settings not even the folder is created, so the path is worked out for something that
  // does not exist yet.
  if (GetParam().settings) {
    std::filesystem::create_directories(folder);
    writeHostFile(folder / "machine.ini", GetParam().settings);
  }
  const auto before = folderContents(temporary.path());
  // Holds the path or the error text, so one check serves the cases that succeed and those that
  // fail.
  std::string found;
  try {
    found = SandboxMachine::windowsPathIn(folder, folder / GetParam().program);
  } catch (const Error& error) {
    found = error.what();
  }
  EXPECT_NE(std::string::npos, found.find(GetParam().expected)) << found;
  // Asking for the place must not turn the folder into a machine or create its drives.
  EXPECT_EQ(before, folderContents(temporary.path()));
}

// The drive folders are relative to the machine's folder, so dischi/D/Pkg/setup below it is
// D:\Pkg\setup.
constexpr const char* kDriveD =
    "[Drives]\nC=drives/C\nD=dischi/D\n[System]\nWindowsFolder=C:\\W\nSystemFolder=C:\\W\\S\n";

// Lying inside the machine's folder is not enough: drives/E belongs to no drive of these settings.
// The last two cases are inside drive C but have a folder name that Windows could not use, and the
// error has to name that folder.
INSTANTIATE_TEST_SUITE_P(
    Places, ProgramInTheMachine,
    ::testing::Values(
        ProgramPlace{"InANewMachinesDrive", nullptr, "drives/C/Temp/Pkg/setup",
                     "C:\\Temp\\Pkg\\setup"},
        ProgramPlace{"InAnotherDriveOfAMachine", kDriveD, "dischi/D/Pkg/setup", "D:\\Pkg\\setup"},
        ProgramPlace{"OutsideTheDrives", nullptr, "../altrove/setup", "lies outside the drives"},
        ProgramPlace{"InAFolderOfTheMachineButNoDrive", kDriveD, "drives/E/setup",
                     "lies outside the drives"},
        ProgramPlace{"BelowANameOutsideTheCodePage", nullptr, "drives/C/Pacchetto Ω/setup",
                     "\"Pacchetto Ω\" on the way to"},
        ProgramPlace{"BelowANameWindowsCannotHold", nullptr, "drives/C/a:b/setup",
                     "\"a:b\" on the way to"}),
    ::vlq::test::CaseName());

}  // namespace
}  // namespace vlq::sandbox::test
