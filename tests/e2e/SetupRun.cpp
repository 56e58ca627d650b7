#include "e2e/SetupRun.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vlq::e2e {

namespace fs = std::filesystem;

namespace {

constexpr DWORD kRunTimeLimitMs = 180000;

// A path given by the build (a Linux path under Wine, reached through drive Z:) as Windows path.
std::string windowsPath(std::string path) {
  // For example, /build/shots becomes Z:\build\shots; a path that already has a drive letter only
  // gets its slashes turned.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string environment(const char* name, const char* fallback) {
  char buffer[4096];
  const DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  // The call returns 0 for an unset or empty variable and the needed size for one that does not
  // fit, so both cases end in the fallback.
  if (length > 0 && length < sizeof buffer) return std::string(buffer, length);
  return fallback;
}

std::string setupExe() {
  return windowsPath(environment("VLQ_SETUP_EXE", VLQ_E2E_SETUP_EXE));
}

// A file that cannot be opened reads as an empty string, so a run that wrote no transcript gives
// no lines instead of an error.
std::string readWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(file), {}};
}

// Sole owner of a Win32 handle; copying is off because two owners would close it twice. Both null
// and INVALID_HANDLE_VALUE count as no handle, since CreateFile reports failure with the latter.
class Handle {
 public:
  explicit Handle(HANDLE h = nullptr) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

}  // namespace

std::string screenshotFolder(const std::string& name) {
  const std::string folder = windowsPath(VLQ_E2E_SCREENSHOT_ROOT) + "\\" + name;
  fs::remove_all(folder);
  return folder;
}

std::vector<std::string> SetupResult::linesStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  for (const auto& line : transcript)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

bool SetupResult::hasLine(const std::string& line) const {
  for (const auto& l : transcript)
    if (l == line) return true;
  return false;
}

std::optional<ScreenRect> SetupResult::clientOf(const std::string& form) const {
  // The space after the form's name keeps F_S from also matching a form whose name merely begins
  // with F_S.
  for (const auto& line : linesStartingWith("window " + form + " ")) {
    const auto at = line.rfind(" client=");
    if (at == std::string::npos) continue;
    ScreenRect r;
    char comma = 0;
    // Skips the 8 characters of " client=", so "client=10,20,300,200" gives left 10, top 20, width
    // 300, height 200. A line that does not parse is passed over for the next one.
    std::istringstream in(line.substr(at + 8));
    if (in >> r.left >> comma >> r.top >> comma >> r.width >> comma >> r.height) return r;
  }
  return std::nullopt;
}

BmpImage SetupResult::screenshot(const std::string& name) const {
  return BmpImage::load(screenshotFolder + "\\" + name + ".bmp");
}

std::string SetupResult::dump() const {
  std::string out = "exit code " + std::to_string(exitCode) + (timedOut ? " (timed out)" : "") +
                    "\noutput: " + errorOutput + "\ntranscript:\n";
  for (const auto& line : transcript) out += "  " + line + "\n";
  return out;
}

SetupCase::SetupCase(const std::string& name) : name_(name) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const fs::path folder = fs::path(temp) / "vlq-e2e" / name;
  // Names must differ between cases alive at the same time, since a second case would delete the
  // first one's folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  folder_ = folder.string() + "\\";
  screenshots_ = screenshotFolder(name);
  fs::copy_file(setupExe(), folder_ + "setup.exe");
}

void SetupCase::copyDemoPackage() {
  for (const auto& entry : fs::directory_iterator(windowsPath(VLQ_E2E_DEMO_PACKAGE)))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
      fs::copy_file(entry.path(), folder_ + entry.path().filename().string(),
                    fs::copy_options::skip_existing);
}

void SetupCase::copyFixture(const std::string& fixture, const std::string& asName) {
  fs::copy_file(windowsPath(VLQ_E2E_FIXTURES) + "\\" + fixture, folder_ + asName,
                fs::copy_options::overwrite_existing);
}

void SetupCase::copyBuilt(const std::string& buildPath, const std::string& asName) {
  fs::copy_file(windowsPath(buildPath), folder_ + asName, fs::copy_options::overwrite_existing);
}

void SetupCase::writeFile(const std::string& name, const std::string& bytes) const {
  // Binary mode keeps each \r\n as given, and the temporary stream closes at the end of the
  // statement, so the bytes are on disk before a run starts.
  std::ofstream(folder_ + name, std::ios::binary | std::ios::trunc) << bytes;
}

void SetupCase::removeFile(const std::string& name) {
  fs::remove(folder_ + name);
}

SetupResult SetupCase::run(const std::string& script, bool screenshotEveryStep) const {
  return runCommand("\"" + folder_ + "setup.exe\"", script, screenshotEveryStep);
}

SetupResult SetupCase::runCommand(const std::string& commandLine, const std::string& script,
                                  bool screenshotEveryStep) const {
  const std::string scriptPath = folder_ + "script.txt";
  const std::string transcriptPath = folder_ + "transcript.txt";
  const std::string outputPath = folder_ + "output.txt";
  writeFile("script.txt", script);
  fs::remove(transcriptPath);
  SetEnvironmentVariableA("VLQ_SCRIPT", scriptPath.c_str());
  SetEnvironmentVariableA("VLQ_TRANSCRIPT", transcriptPath.c_str());
  SetEnvironmentVariableA("VLQ_SCREENSHOTS", screenshots_.c_str());
  SetEnvironmentVariableA("VLQ_SCREENSHOT_EVERY_STEP", screenshotEveryStep ? "1" : nullptr);

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const Handle output(CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  std::string writable = commandLine;  // CreateProcessA may write into it
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, writable.data(), nullptr, nullptr, TRUE, 0, nullptr, folder_.c_str(),
                      &startup, &process))
    throw std::runtime_error(commandLine + " does not start: error " +
                             std::to_string(GetLastError()));
  const Handle processHandle(process.hProcess);
  const Handle threadHandle(process.hThread);

  SetupResult result;
  result.screenshotFolder = screenshots_;
  if (WaitForSingleObject(process.hProcess, kRunTimeLimitMs) == WAIT_TIMEOUT) {
    result.timedOut = true;
    TerminateProcess(process.hProcess, 99);
    WaitForSingleObject(process.hProcess, 10000);
  }
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  result.errorOutput = readWhole(outputPath);
  std::istringstream lines(readWhole(transcriptPath));
  for (std::string line; std::getline(lines, line);) result.transcript.push_back(line);
  return result;
}

namespace {
int screenDpi(int which) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, which);
  ReleaseDC(nullptr, screen);
  return dpi;
}
}  // namespace

int pixelsX(int twips) {
  // MulDiv rounds to the nearest pixel: at 96 dpi, 120 twips give 8 pixels and 100 twips give 7,
  // where plain integer division would give 6.
  return MulDiv(twips, screenDpi(LOGPIXELSX), 1440);
}
int pixelsY(int twips) {
  return MulDiv(twips, screenDpi(LOGPIXELSY), 1440);
}

// The program name fills three of the quoted fields unescaped, so it must not contain a double
// quote.
std::string settingsFile(const std::string& programName, int backdropScheme, bool showDescription,
                         bool showContract) {
  // The 16 fields: flags, texts and counts as the package builder writes them.
  return std::string(showDescription ? "1" : "0") + ",\"" + programName + "\",\"1.0\",\"" +
         programName + "\",\"" + programName + "\"\r\n" + std::to_string(backdropScheme) +
         "\r\n0,0,0\r\n0,\"\",\"\",\"\"\r\n0," + (showContract ? "1" : "0") + ",0\r\n";
}

}  // namespace vlq::e2e
