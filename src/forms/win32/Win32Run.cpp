#include "forms/win32/Win32Run.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "forms/Transcript.h"
#include "forms/script/Script.h"
#include "forms/win32/Win32Host.h"
#include "forms/win32/WindowsApi.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq::forms {

namespace {

std::string environment(const char* name) {
  // Windows limits a variable to 32767 characters, so this holds the longest one with its
  // terminator.
  std::vector<char> buffer(32768);
  const DWORD length =
      GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
  // Zero covers both an unset and an empty variable, so callers cannot tell them apart. A length
  // not below the buffer's size is the size needed, not a count of copied characters.
  if (length == 0 || length >= buffer.size()) return {};
  return std::string(buffer.data(), length);
}

void writeStandardError(const std::string& ansiText) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  // A program of the GUI subsystem may have no standard error; the message is then dropped.
  if (!error || error == INVALID_HANDLE_VALUE) return;
  const std::string text = ansiToUtf8(ansiText) + "\n";
  DWORD written = 0;
  WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int runHosted(const std::function<int(Host&)>& program) {
  const std::string scriptPath = environment("VLQ_SCRIPT");
  const std::string transcriptPath = environment("VLQ_TRANSCRIPT");
  // Declared before either host, which keeps using it, so that it is destroyed after the host.
  auto transcript = transcriptPath.empty()
                        ? std::make_unique<Transcript>(Transcript::Keeping::Nothing)
                        : std::make_unique<Transcript>(transcriptPath);
  if (scriptPath.empty()) {
    Win32Host host(transcriptPath.empty() ? nullptr : transcript.get());
    const int code = program(host);
    host.closeAll();
    return code;
  }
  Script script = Script::load(scriptPath);
  // A scripted run never waits for someone to close a system error box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  Win32Host host(std::move(script), *transcript,
                 Win32ScreenshotSettings{environment("VLQ_SCREENSHOTS"),
                                         !environment("VLQ_SCREENSHOT_EVERY_STEP").empty()});
  const int code = program(host);
  host.closeAll();
  return code;
}

// Runs body, turning what leaves it into the exit code.
int runCaught(const std::function<int()>& body) {
  try {
    return body();
  } catch (const ScriptFailure& failure) {
    writeStandardError("script failure: " + failure.message);
    return exitcode::ScriptFailure;
  } catch (const EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& e) {
    writeStandardError(std::string("error: ") + e.what());
    return exitcode::HostFailure;
  } catch (...) {
    writeStandardError("error: an unknown failure");
    return exitcode::HostFailure;
  }
}

}  // namespace

int runOnWin32Host(const std::function<int(Host&)>& program) {
  return runCaught([&] { return runHosted(program); });
}

int runUnattendedOnWin32(const std::function<int(Transcript&)>& program) {
  return runCaught([&] {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const std::string transcriptPath = environment("VLQ_TRANSCRIPT");
    Transcript transcript = transcriptPath.empty() ? Transcript(Transcript::Keeping::Nothing)
                                                   : Transcript(transcriptPath);
    return program(transcript);
  });
}

}  // namespace vlq::forms
