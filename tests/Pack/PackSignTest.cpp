// vlq-pack build --sign run as a program on the demo's description, with a test authority and a
// code-signing certificate made by openssl for the test: setup.exe and Un.e verify against the
// authority, and fail to once a byte of them changes; two builds give the same bytes; the password
// reaches osslsigncode in its file, never on a command line; check notes the unsigned programs and
// passes the signed ones; a certificate that cannot be used fails the build, leaving no package.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/HostProgramTest.h"

namespace vlq::test {
namespace {

namespace fs = std::filesystem;

const char* const kPrograms[] = {"setup.exe", "Un.e"};

class PackSignTest : public HostProgramTest {
 protected:
  void SetUp() override {
    HostProgramTest::SetUp();
    ASSERT_TRUE(fs::is_regular_file(fs::path(VLQ_WINDOWS_PROGRAMS) / "setup.exe"))
        << "no Windows build in " VLQ_WINDOWS_PROGRAMS
           ": build the win32 preset and configure this build with -DVLQ_WINDOWS_PROGRAMS="
           "<its build>/src/apps/win32";
    fs::create_directories(keys_);
    const Result made =
        runProgram("", VLQ_SOURCE_DIR "/tests/Pack/make-test-certificate", {keys_.string()});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    password_ = readHostFile(keys_ / "password.txt");
    password_.pop_back();  // the line's end
    // osslsigncode as build starts it, its command lines written down first.
    fs::create_directories(folder_ / "bin");
    write("bin/osslsigncode", "#!/bin/sh\nprintf '%s\\n' \"$*\" >>'" +
                                  (folder_ / "argv.txt").string() +
                                  "'\nPATH=${PATH#*:} exec osslsigncode \"$@\"\n");
    fs::permissions(folder_ / "bin" / "osslsigncode", fs::perms::owner_all);
  }

  // The demo's package for Windows built into folder_/name with the arguments, in an environment
  // where SOURCE_DATE_EPOCH is epoch, or unset.
  Result build(const std::string& name, std::vector<std::string> arguments,
               const std::string& epoch = "") {
    arguments.insert(arguments.begin(),
                     {"build", VLQ_SOURCE_DIR "/demo/demo.toml", "-o", (folder_ / name).string(),
                      "--windows-programs", VLQ_WINDOWS_PROGRAMS});
    const std::string environment =
        (epoch.empty() ? "-u SOURCE_DATE_EPOCH" : "SOURCE_DATE_EPOCH=" + epoch) + " PATH='" +
        (folder_ / "bin").string() + "':\"$PATH\"";
    return runProgram(environment, VLQ_PACK, arguments);
  }
  std::vector<std::string> signing() const {
    return {"--sign", (keys_ / "code.pfx").string(), "--password-file",
            (keys_ / "password.txt").string()};
  }
  Result verify(const fs::path& program) {
    return runProgram("", "osslsigncode",
                      {"verify", "-CAfile", (keys_ / "ca.pem").string(), "-in", program.string()});
  }

  const fs::path keys_ = folder_ / "keys";
  std::string password_;
};

TEST_F(PackSignTest, SignedProgramsVerifyAndTheSameBuildGivesTheSameBytes) {
  ASSERT_EQ(build("first", signing()).exitCode, 0) << readHostFile(folder_ / "output.txt");
  ASSERT_EQ(build("second", signing()).exitCode, 0);
  ASSERT_EQ(build("dated", signing(), "1700000000").exitCode, 0);
  ASSERT_EQ(build("unsigned", {}).exitCode, 0);
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    const Result verified = verify(folder_ / "first" / program);
    EXPECT_EQ(verified.exitCode, 0) << verified.output;
    EXPECT_NE(verified.output.find("Signer's certificate"), std::string::npos);
    // Without a time stamp, signed at the fixed time: SOURCE_DATE_EPOCH's, else 2000-01-01.
    EXPECT_NE(verified.output.find("Signing time: Jan  1 00:00:00 2000 GMT"), std::string::npos)
        << verified.output;
    EXPECT_NE(verify(folder_ / "dated" / program).output.find("Nov 14 22:13:20 2023 GMT"),
              std::string::npos);
    const std::string bytes = readHostFile(folder_ / "first" / program);
    EXPECT_NE(bytes, readHostFile(fs::path(VLQ_WINDOWS_PROGRAMS) /
                                  (program == std::string("Un.e") ? "Zapura.exe" : program)));
    EXPECT_EQ(bytes, readHostFile(folder_ / "second" / program));
    EXPECT_EQ(fs::status(folder_ / "first" / program).permissions(),
              fs::status(folder_ / "unsigned" / program).permissions());

    // One byte changed halfway through the program.
    std::string changed = bytes;
    changed[changed.size() / 2] ^= 1;
    const Result broken = verify(write(std::string("changed-") + program, changed));
    EXPECT_NE(broken.exitCode, 0) << broken.output;
  }
  // The password reached osslsigncode in its file, on no command line: neither osslsigncode's nor
  // vlq-pack's.
  const std::string argv = readHostFile(folder_ / "argv.txt");
  EXPECT_NE(argv.find("-readpass " + (keys_ / "password.txt").string()), std::string::npos) << argv;
  EXPECT_EQ(argv.find(password_), std::string::npos) << argv;
  for (const std::string& argument : signing())
    EXPECT_EQ(argument.find(password_), std::string::npos);

  // The check passes the signed programs, even with --strict.
  const Result checked =
      runProgram("", VLQ_PACK, {"check", (folder_ / "first").string(), "--strict"});
  EXPECT_EQ(checked.exitCode, 0) << checked.output;
  EXPECT_EQ(checked.output, "");
}

TEST_F(PackSignTest, TheSignedSingleFileVerifiesAndAChangedByteOfItsPackageFailsIt) {
  std::vector<std::string> arguments = signing();
  arguments.push_back("--single-file");
  ASSERT_EQ(build("demo-setup.exe", arguments).exitCode, 0) << readHostFile(folder_ / "output.txt");
  const fs::path single = folder_ / "demo-setup.exe";
  const Result verified = verify(single);
  EXPECT_EQ(verified.exitCode, 0) << verified.output;
  // The carried package follows the program's image.
  std::string bytes = readHostFile(single);
  const std::size_t image = fs::file_size(fs::path(VLQ_WINDOWS_PROGRAMS) / "vlq-single.exe");
  ASSERT_GT(bytes.size(), image + 1000);
  bytes[image + 500] ^= 1;
  const Result broken = verify(write("changed-setup.exe", bytes));
  EXPECT_NE(broken.exitCode, 0) << broken.output;
}

TEST_F(PackSignTest, CheckNotesUnsignedProgramsAndStrictFailsThem) {
  const Result built = build("unsigned", {});
  ASSERT_EQ(built.exitCode, 0) << built.output;
  EXPECT_EQ(built.output, "");  // build leaves the notes out: signing is its own choice
  const fs::path package = folder_ / "unsigned";
  const Result checked = runProgram("", VLQ_PACK, {"check", package.string()});
  EXPECT_EQ(checked.exitCode, 0) << checked.output;
  EXPECT_EQ(checked.output,
            "Un.e:0:uninstaller: note: not signed; Windows shows the uninstaller (Zapura.exe) as "
            "from an unknown publisher (vlq-pack build --sign signs it) [unsigned]\n"
            "setup.exe:0:setup: note: not signed; Windows shows the installer as from an unknown "
            "publisher (vlq-pack build --sign signs it) [unsigned]\n");
  const Result strict = runProgram("", VLQ_PACK, {"check", package.string(), "--strict"});
  EXPECT_EQ(strict.exitCode, 2) << strict.output;
  EXPECT_NE(strict.output.find("setup.exe:0:setup: warning: not signed;"), std::string::npos)
      << strict.output;
}

TEST_F(PackSignTest, ACertificateThatCannotSignFailsTheBuildAndLeavesNoPackage) {
  write("wrong-password.txt", "un'altra\n");
  const std::string pfx = (keys_ / "code.pfx").string();
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"--sign", (keys_ / "none.pfx").string()}, "cannot read the certificate "},
      {{"--sign", pfx, "--password-file", (keys_ / "none.txt").string()},
       "cannot read the password file "},
      {{"--sign", pfx, "--password-file", (folder_ / "wrong-password.txt").string()},
       "osslsigncode could not sign setup.exe:\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    const Result built = build("failed", c.arguments);
    EXPECT_EQ(built.exitCode, 1) << built.output;
    EXPECT_NE(built.output.find("vlq-pack: " + c.says), std::string::npos) << built.output;
    for (const auto& entry : fs::directory_iterator(folder_))
      EXPECT_EQ(entry.path().filename().string().find("failed"), std::string::npos) << entry.path();
  }
  // The wrong password's failure quotes osslsigncode.
  EXPECT_NE(readHostFile(folder_ / "output.txt").find("PKCS#12"), std::string::npos);
}

}  // namespace
}  // namespace vlq::test
