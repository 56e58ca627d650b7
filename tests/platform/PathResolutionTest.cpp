// Windows paths to host paths: names matched without regard to case, new names in the case given,
// Windows' trimming of dots and blanks, ".." stopped at the root, nothing outside the drives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/SandboxTestSupport.h"
#include "platform/WinError.h"
#include "platform/sandbox/HostError.h"
#include "platform/sandbox/PathResolver.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::sandbox::test {
namespace {

using ::vlq::test::CaseName;
using ::vlq::test::thrownCode;

class PathResolution : public MachineTest {
 protected:
  void SetUp() override {
    fs().createFolder("C:\\Pacchetto");
    fs().createFolder("C:\\Programmi\\Città"_ansi);
    fs().createTextFile("C:\\Programmi\\Città\\Leggimi.TXT"_ansi);
  }
  std::filesystem::path host(const std::string& path) { return machine_->hostPath(path); }
  std::filesystem::path onC(const std::string& utf8) {
    return utf8.empty() ? driveC() : driveC() / utf8;
  }
};

struct PathCase {
  const char* name;
  std::string windows;
  std::string host;  // UTF-8, below drive C's folder
  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }
};

class PathOnDriveC : public PathResolution, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathOnDriveC, ResolvesToTheHostEntry) {
  EXPECT_EQ(onC(GetParam().host), host(GetParam().windows));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathOnDriveC,
    ::testing::Values(PathCase{"SameCase", "C:\\Programmi\\Città\\Leggimi.TXT"_ansi,
                               "Programmi/Città/Leggimi.TXT"},
                      PathCase{"OtherCase", "c:\\PROGRAMMI\\cittÀ\\leggimi.txt"_ansi,
                               "Programmi/Città/Leggimi.TXT"},
                      PathCase{"Slashes", "C:/programmi//città/"_ansi, "Programmi/Città"},
                      PathCase{"NewNameKeepsItsCase", "C:\\programmi\\Nuova Cartella",
                               "Programmi/Nuova Cartella"},
                      PathCase{"DotDotStopsAtTheRoot",
                               "C:\\..\\..\\Programmi\\..\\..\\windows\\System", "WINDOWS/SYSTEM"},
                      PathCase{"DotDotCannotLeaveTheDrive", "C:\\..\\..\\..\\passwd", "passwd"},
                      PathCase{"DotsAreDropped", "C:\\.\\WINDOWS\\.\\FONTS\\.", "WINDOWS/FONTS"},
                      PathCase{"LastComponentLosesTrailingDotsAndBlanks",
                               "C:\\Programmi\\Nuovo. . ", "Programmi/Nuovo"},
                      PathCase{"InnerComponentLosesOneTrailingDot", "C:\\WINDOWS.\\SYSTEM",
                               "WINDOWS/SYSTEM"},
                      PathCase{"RelativeToTheProgramFolder", "setup.in1", "Pacchetto/setup.in1"},
                      PathCase{"RelativeUp", "..\\WINDOWS", "WINDOWS"},
                      PathCase{"RootedOnTheCurrentDrive", "\\WINDOWS", "WINDOWS"},
                      PathCase{"DriveRelative", "C:dati.txt", "Pacchetto/dati.txt"},
                      PathCase{"Root", "C:\\", ""}),
    CaseName());

TEST_F(PathResolution, WindowsPathIsTheInverseOfHostPath) {
  for (const std::string& path :
       std::vector<std::string>{"C:\\WINDOWS\\SYSTEM", "C:\\Programmi\\Città"_ansi, "C:\\"})
    EXPECT_EQ(path, machine_->windowsPath(host(path)));
  EXPECT_EQ("C:\\Programmi\\Città\\Leggimi.TXT"_ansi,
            machine_->windowsPath(host("c:\\programmi\\città\\leggimi.txt"_ansi)));
  EXPECT_EQ(std::nullopt, machine_->windowsPath(machineFolder() / "registry.reg"));
  EXPECT_EQ(std::nullopt, machine_->windowsPath("/etc/passwd"));
}

struct FailureCase {
  const char* name;
  std::string path;
  uint32_t code;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class BadPath : public PathResolution, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BadPath, FailsWithTheWindowsError) {
  EXPECT_EQ(std::to_string(GetParam().code), thrownCode([&] { host(GetParam().path); }));
  EXPECT_EQ(std::to_string(GetParam().code),
            thrownCode([&] { fs().createFolder(GetParam().path); }));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BadPath,
    ::testing::Values(
        FailureCase{"DriveNotReady", "A:\\setup.exe", winerr::NotReady},
        FailureCase{"NoSuchDrive", "Q:\\setup.exe", winerr::PathNotFound},
        FailureCase{"MissingFolderOnTheWay", "C:\\Manca\\x", winerr::PathNotFound},
        FailureCase{"FileOnTheWay", "C:\\Programmi\\Città\\leggimi.txt\\x"_ansi,
                    winerr::PathNotFound},
        FailureCase{"NetworkPath", "\\\\server\\share\\x", winerr::PathNotFound},
        FailureCase{"Empty", "", winerr::PathNotFound},
        FailureCase{"LessThan", "C:\\a<b", winerr::InvalidName},
        FailureCase{"GreaterThan", "C:\\a>b", winerr::InvalidName},
        FailureCase{"Colon", "C:\\a:b", winerr::InvalidName},
        FailureCase{"Quote", "C:\\a\"b", winerr::InvalidName},
        FailureCase{"Bar", "C:\\a|b", winerr::InvalidName},
        FailureCase{"Question", "C:\\a?b", winerr::InvalidName},
        FailureCase{"StarOnTheWay", "C:\\*\\b", winerr::InvalidName},
        FailureCase{"Tab", "C:\\a\tb", winerr::InvalidName},
        FailureCase{"ControlCharacter",
                    "C:\\a\x01"
                    "b",
                    winerr::InvalidName},
        FailureCase{"OnlyDotsAfterTrimming", "C:\\...\\x", winerr::InvalidName},
        // MAX_PATH holds the NUL (Wine takes 260 characters).
        FailureCase{"MaxPathCharacters", "C:\\" + std::string(257, 'x'), winerr::FilenameTooLong},
        FailureCase{"RelativePathTooLongInFull", std::string(250, 'x'), winerr::FilenameTooLong}),
    CaseName());

// CreateDirectoryA leaves room for an 8.3 name in every folder it makes (Wine does not).
TEST_F(PathResolution, NoFolderIsMadeWithoutRoomForAnEightDotThreeName) {
  const std::string folder = "C:\\Pacchetto\\" + std::string(kMaxFolderLength - 13, 'x');
  EXPECT_PLATFORM_ERROR(winerr::FilenameTooLong, fs().createFolder(folder + "y"));
  fs().createFolder(folder);
  EXPECT_EQ(fileattr::Directory, fs().attributes(folder));
}

// The machine's devices: NUL, no console for the programs, no printer and no ports. A device name
// reaches the device in any folder, a missing one too, and never a file: not even one that the
// host holds under that name.
TEST_F(PathResolution, ADeviceNameReachesTheMachinesDeviceInAnyFolder) {
  EXPECT_PLATFORM_ERROR(winerr::InvalidHandle, fs().createTextFile("C:\\Pacchetto\\con.txt"));
  for (const char* name : {"AUX", "prn.txt", "COM1.log", "lpt2"}) {
    EXPECT_PLATFORM_ERROR(winerr::FileNotFound,
                          fs().createTextFile(std::string("C:\\Pacchetto\\") + name));
    EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().deleteFile(std::string("C:\\") + name));
  }
  EXPECT_EQ("", fs().readFile("C:\\Manca\\NUL"));
  EXPECT_EQ(0u, fs().fileLength("C:\\Manca\\nul.txt"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().deleteFile("C:\\Pacchetto\\NUL"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().createFolder("C:\\Pacchetto\\nul.dir"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().removeFolder("C:\\Pacchetto\\NUL\\"));

  writeHostFile(onC("Pacchetto/aux.txt"), "on the host");
  const auto listed = fs().findFiles("C:\\Pacchetto\\a*");
  ASSERT_EQ(1u, listed.size());
  EXPECT_EQ("aux.txt", listed[0].name);
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().readFile("C:\\Pacchetto\\aux.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().deleteFile("C:\\Pacchetto\\aux.txt"));
  EXPECT_EQ("on the host", readHostFile(onC("Pacchetto/aux.txt")));
}

// A link planted in a drive's folder is never followed, not even to a place inside the drive.
TEST_F(PathResolution, SymbolicLinksAreNeverFollowed) {
  const TemporaryFolder outside;
  writeHostFile(outside.path() / "secret.txt", "secret");
  std::filesystem::create_directory_symlink(outside.path(), driveC() / "Fuori");
  std::filesystem::create_symlink(driveC() / "Programmi", driveC() / "Dentro");
  std::filesystem::create_symlink(outside.path() / "secret.txt", driveC() / "link.txt");

  for (const std::string& path : std::vector<std::string>{
           "C:\\Fuori\\secret.txt", "C:\\fuori", "C:\\Dentro\\Città"_ansi, "C:\\link.txt"}) {
    EXPECT_EQ(std::to_string(winerr::AccessDenied), thrownCode([&] { fs().readFile(path); }))
        << path;
    EXPECT_EQ(std::to_string(winerr::AccessDenied), thrownCode([&] { fs().attributes(path); }))
        << path;
  }
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().createTextFile("C:\\link.txt"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().deleteFile("C:\\LINK.TXT"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().copyFile("C:\\link.txt", "C:\\copia.txt"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied,
                        fs().copyFile("C:\\Programmi\\Città\\Leggimi.TXT"_ansi, "C:\\link.txt"));
  EXPECT_EQ("secret", readHostFile(outside.path() / "secret.txt"));
  for (const auto& entry : fs().findFiles("C:\\*"))
    EXPECT_TRUE(entry.name != "Fuori" && entry.name != "Dentro" && entry.name != "link.txt")
        << entry.name;
}

// Host names that are not code-page text, or that Windows names could not be, are not there for
// the machine; a name that differs only in case from two host names takes the one of equal bytes.
TEST_F(PathResolution, HostNamesTheMachineCannotNameAreNotThere) {
  writeHostFile(driveC() / "a:b.txt", "colon");
  writeHostFile(driveC() / "\xff\xfe.txt", "not UTF-8");
  writeHostFile(driveC() / "日本.txt", "outside the code page");
  // Windows drops the dots and blanks at a name's end: "Demo." would read its sibling "Demo".
  writeHostFile(driveC() / "finale.txt.", "a dot at the end");
  writeHostFile(driveC() / "finale.txt ", "a blank at the end");
  std::filesystem::create_directories(driveC() / "Demo.");
  writeHostFile(driveC() / "Demo." / "dentro.txt", "inside");
  writeHostFile(driveC() / "Doppio.txt", "upper");
  writeHostFile(driveC() / "doppio.txt", "lower");
  std::vector<std::string> names;
  for (const auto& entry : fs().findFiles("C:\\*.txt")) names.push_back(entry.name);
  EXPECT_EQ((std::vector<std::string>{"Doppio.txt", "doppio.txt"}), names);
  EXPECT_EQ("lower", fs().readFile("C:\\doppio.txt"));
  EXPECT_EQ("upper", fs().readFile("C:\\Doppio.txt"));
  EXPECT_EQ("upper", fs().readFile("C:\\DOPPIO.TXT"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().readFile("C:\\finale.txt"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().readFile("C:\\Demo\\dentro.txt"));
  EXPECT_EQ(std::nullopt, machine_->windowsPath(driveC() / "Demo." / "dentro.txt"));
  // An inner component keeps its blanks, but a host folder whose name ends in one is not there.
  std::filesystem::create_directories(driveC() / "Due " / "x");
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().attributes("C:\\Due \\x"));
}

// Names are found without regard to case however the host's folders changed since the last
// lookup: entries made, renamed, deleted or replaced on the host count at once.
TEST_F(PathResolution, LookupsFollowWhatChangesOnTheHost) {
  const std::filesystem::path citta = onC("Programmi/Città");
  const std::string leggimi = "c:\\programmi\\città\\LEGGIMI.txt"_ansi;
  EXPECT_EQ(citta / "Leggimi.TXT", host(leggimi));

  // An entry beside a folder on the way, with the bytes of the name as given, is chosen in its
  // place: a folder leads through it, a file ends the way; once it is gone, the way is as before.
  const std::filesystem::path sameBytes = onC("Programmi/città");
  std::filesystem::create_directory(sameBytes);
  writeHostFile(sameBytes / "leggimi.txt", "");
  EXPECT_EQ(sameBytes / "leggimi.txt", host(leggimi));
  std::filesystem::remove_all(sameBytes);
  writeHostFile(sameBytes, "");
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().attributes(leggimi));
  std::filesystem::remove(sameBytes);
  EXPECT_EQ(citta / "Leggimi.TXT", host(leggimi));

  std::filesystem::rename(citta / "Leggimi.TXT", citta / "leggimi.TXT");
  EXPECT_EQ(citta / "leggimi.TXT", host(leggimi));
  writeHostFile(citta / "LEGGIMI.txt", "");
  EXPECT_EQ(citta / "LEGGIMI.txt", host(leggimi));
  std::filesystem::remove(citta / "LEGGIMI.txt");
  std::filesystem::remove(citta / "leggimi.TXT");
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs().readFile(leggimi));

  // The folder replaced by another of the same name, with a folder where the file was.
  std::filesystem::remove_all(citta);
  std::filesystem::create_directories(citta / "Leggimi.txt");
  EXPECT_EQ(fileattr::Directory, fs().attributes(leggimi) & fileattr::Directory);

  // The folder moved: its old path leads nowhere, its new one to it.
  std::filesystem::rename(citta, onC("Programmi/Paese"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().attributes(leggimi));
  EXPECT_EQ(onC("Programmi/Paese/Leggimi.txt"), host("C:\\PROGRAMMI\\paese\\leggimi.TXT"));
}

// A folder that a file was opened in is the one its path leads to at the next open: not the one
// moved away from it, and not a link put in its place.
TEST_F(PathResolution, FilesAreOpenedInTheFolderThePathLeadsToNow) {
  const std::filesystem::path citta = onC("Programmi/Città");
  const std::string leggimi = "C:\\Programmi\\Città\\Leggimi.TXT"_ansi;
  writeHostFile(citta / "Leggimi.TXT", "uno");
  EXPECT_EQ("uno", fs().readFile(leggimi));

  std::filesystem::rename(citta, onC("Programmi/Vecchia"));
  std::filesystem::create_directory(citta);
  writeHostFile(citta / "Leggimi.TXT", "due");
  EXPECT_EQ("due", fs().readFile(leggimi));
  fs().copyFile(leggimi, "C:\\Programmi\\Città\\Copia.txt"_ansi, {.targetExists = false});
  EXPECT_EQ("due", readHostFile(citta / "Copia.txt"));
  EXPECT_FALSE(std::filesystem::exists(onC("Programmi/Vecchia/Copia.txt")));

  // Deleted and made again: the host may give the new folder the old one's number.
  std::filesystem::remove_all(citta);
  std::filesystem::create_directory(citta);
  writeHostFile(citta / "Leggimi.TXT", "tre");
  EXPECT_EQ("tre", fs().readFile(leggimi));

  const TemporaryFolder outside;
  writeHostFile(outside.path() / "Leggimi.TXT", "fuori");
  std::filesystem::remove_all(citta);
  std::filesystem::create_directory_symlink(outside.path(), citta);
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().readFile(leggimi));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().createTextFile(leggimi));
  EXPECT_EQ("fuori", readHostFile(outside.path() / "Leggimi.TXT"));
}

// More folders than are held open at once, each used in turn twice: every open reaches its own.
TEST_F(PathResolution, EachOfManyFoldersUsedInTurnIsReached) {
  constexpr int kFolders = 150;
  for (int i = 0; i < kFolders; ++i) {
    std::filesystem::create_directories(onC("Molte/" + std::to_string(i)));
    writeHostFile(onC("Molte/" + std::to_string(i) + "/file.txt"), std::to_string(i));
  }
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kFolders; ++i)
      ASSERT_EQ(std::to_string(i), fs().readFile("C:\\Molte\\" + std::to_string(i) + "\\FILE.TXT"))
          << i;
}

// A drive whose folder goes away is not ready; a folder made in its place is the drive again.
TEST(DriveFolder, IsLookedForAgainWhenItGoesAway) {
  const TemporaryFolder temporary;
  const std::filesystem::path folder = temporary.path() / "D";
  std::filesystem::create_directory(folder);
  writeHostFile(folder / "Uno.txt", "");
  const PathResolver resolver({{'D', folder}});
  const auto resolve = [&](const std::string& path) {
    return resolver.resolve(WindowsPath::parse(path, WindowsPath{}));
  };
  EXPECT_EQ(PathResolver::Kind::File, resolve("d:\\uno.TXT").kind);

  std::filesystem::rename(folder, temporary.path() / "altrove");
  EXPECT_PLATFORM_ERROR(winerr::NotReady, resolve("d:\\uno.TXT"));
  std::filesystem::create_directory(folder);
  writeHostFile(folder / "Due.txt", "");
  EXPECT_EQ(PathResolver::Kind::Missing, resolve("d:\\uno.TXT").kind);
  EXPECT_EQ(folder / "Due.txt", resolve("d:\\DUE.txt").host);
  std::filesystem::remove_all(folder);
  EXPECT_PLATFORM_ERROR(winerr::NotReady, resolve("d:\\DUE.txt"));
}

}  // namespace
}  // namespace vlq::sandbox::test
