#include "Pack/Signing.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Pack/HostFile.h"
#include "Pack/PackageWriter.h"
#include "platform/Errors.h"
#include "platform/sandbox/HostProgram.h"

namespace vlq::pack {

namespace {

constexpr std::int64_t kDefaultSigningTime = 946684800;  // 2000-01-01 00:00:00 UTC

// A file beside path, removed when it goes out of scope.
class FileBeside {
 public:
  FileBeside(const std::filesystem::path& path, const char* suffix)
      : path_(path.parent_path() / ("." + path.filename().string() + suffix)) {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  ~FileBeside() {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void requireReadable(const std::filesystem::path& file, const char* what) {
  if (!std::filesystem::is_regular_file(file) || !std::ifstream(file, std::ios::binary))
    throw WriteError(std::string("cannot read the ") + what + " " + file.string());
}

}  // namespace

std::int64_t reproducibleSigningTime() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return kDefaultSigningTime;
  const char* end = epoch + std::char_traits<char>::length(epoch);
  std::int64_t seconds = 0;
  const auto [at, error] = std::from_chars(epoch, end, seconds);
  return error == std::errc() && at == end && seconds >= 0 ? seconds : kDefaultSigningTime;
}

void signExecutable(const std::filesystem::path& path, const SignOptions& options) {
  requireReadable(options.certificate, "certificate");
  if (!options.passwordFile.empty()) requireReadable(options.passwordFile, "password file");
  const std::string name = path.filename().string();
  const FileBeside signedFile(path, ".signed");
  const FileBeside output(path, ".osslsigncode");
  std::vector<std::string> arguments{"sign", "-pkcs12", options.certificate.string(), "-h",
                                     "sha256"};
  // The password travels in its file: osslsigncode reads it there.
  if (!options.passwordFile.empty())
    arguments.insert(arguments.end(), {"-readpass", options.passwordFile.string()});
  if (options.timestampUrl.empty())
    arguments.insert(arguments.end(), {"-time", std::to_string(options.signingTime)});
  else
    arguments.insert(arguments.end(), {"-ts", options.timestampUrl});
  arguments.insert(arguments.end(), {"-in", path.string(), "-out", signedFile.path().string()});
  int exitCode = 0;
  try {
    exitCode = sandbox::runHostProgram("osslsigncode", arguments, {}, output.path());
  } catch (const Error&) {
    throw WriteError("cannot start osslsigncode to sign " + name +
                     " (scripts/bootstrap native installs it)");
  }
  if (exitCode != 0 || !std::filesystem::is_regular_file(signedFile.path())) {
    std::string message;
    try {
      message = readHostFile(output.path());
    } catch (const Error&) {
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
      message.pop_back();
    throw WriteError("osslsigncode could not sign " + name + ":\n" + message);
  }
  // The signed program keeps the permissions of the program it replaces.
  std::error_code error;
  const std::filesystem::perms permissions = std::filesystem::status(path, error).permissions();
  if (!error) std::filesystem::permissions(signedFile.path(), permissions, error);
  if (!error) std::filesystem::rename(signedFile.path(), path, error);
  if (error) throw WriteError("cannot put the signed " + name + " in place");
}

}  // namespace vlq::pack
