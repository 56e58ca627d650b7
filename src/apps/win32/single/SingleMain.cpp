// The single-file package's program: it checks the package it carries against its digest before
// anything is written, unpacks it into a folder of its own under the user's temporary folder,
// runs setup.exe there with its own command line, removes the folder and ends with setup's exit
// code. It loads libraries from the system folder only: it imports only libraries that Windows
// always takes from there, and loads bcrypt.dll by name from there.
//
// A damaged or cut-short file: a message naming it, nothing written, exit code 4. A silent run
// (/S among the arguments, which go on to setup.exe) shows no window and no message. A folder that
// cannot be written or a setup.exe that cannot be started: a message, exit code 5. Driven by a
// script (VLQ_SCRIPT set, as setup.exe is), a message goes to the transcript (VLQ_TRANSCRIPT) as
// setup's message boxes do, answered OK, instead of to the screen.

#include <windows.h>

#include "apps/win32/single/OwnFile.h"
#include "apps/win32/single/ProgressWindow.h"
#include "apps/win32/single/Unpack.h"
#include "apps/win32/single/UnpackFolder.h"
#include "platform/ExitCodes.h"

namespace {

using vlq::single::Handle;
using vlq::single::Text;

bool environmentSet(const wchar_t* name) {
  return GetEnvironmentVariableW(name, nullptr, 0) > 0;
}

// A transcript's quoting of UTF-8 text: "..." with \ and " escaped, CR and LF as \r and \n.
void appendQuoted(char* line, int& size, int capacity, const wchar_t* text) {
  char utf8[4 * Text::kCapacity];  // a Text's characters, up to 3 bytes each
  const int count = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  line[size++] = '"';
  for (int i = 0; i + 1 < count && size + 3 < capacity; ++i) {
    const char c = utf8[i];
    if (c == '\\' || c == '"')
      line[size++] = '\\', line[size++] = c;
    else if (c == '\r')
      line[size++] = '\\', line[size++] = 'r';
    else if (c == '\n')
      line[size++] = '\\', line[size++] = 'n';
    else
      line[size++] = c;
  }
  line[size++] = '"';
}

// Whether /S is one of the arguments' words, case-blind: a silent run of setup.exe, for which
// this program shows no window either.
bool silentRun(const wchar_t* arguments) {
  for (const wchar_t* word = arguments; *word;) {
    while (*word == L' ' || *word == L'\t') ++word;
    const wchar_t* end = word;
    while (*end && *end != L' ' && *end != L'\t') ++end;
    if (end - word == 2 && word[0] == L'/' && (word[1] == L's' || word[1] == L'S')) return true;
    word = end;
  }
  return false;
}

// The program's message: an error box, or in a driven run a transcript line; none in a silent
// run, whose exit code tells.
void tell(const Text& title, const Text& text, bool silent) {
  constexpr int kStyle = MB_OK | MB_ICONSTOP;
  if (silent) return;
  if (!environmentSet(L"VLQ_SCRIPT")) {
    MessageBoxW(nullptr, text.get(), title.get(), kStyle);
    return;
  }
  wchar_t path[MAX_PATH];
  const DWORD size = GetEnvironmentVariableW(L"VLQ_TRANSCRIPT", path, MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return;
  constexpr int kLineSize = 16 * Text::kCapacity;
  vlq::single::Buffer buffer(kLineSize);
  char* line = buffer.as<char>();
  if (!line) return;
  int length = 0;
  const char* parts[] = {"msgbox title=", " text=", " style=16 answer=OK\n"};
  for (const char* c = parts[0]; *c; ++c) line[length++] = *c;
  appendQuoted(line, length, kLineSize, title.get());
  for (const char* c = parts[1]; *c; ++c) line[length++] = *c;
  appendQuoted(line, length, kLineSize, text.get());
  for (const char* c = parts[2]; *c && length + 1 < kLineSize; ++c) line[length++] = *c;
  Handle transcript(CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (transcript.valid()) WriteFile(transcript.get(), line, length, &written, nullptr);
}

// The command line's arguments after the program's own name, as Windows splits the name off.
const wchar_t* ownArguments() {
  const wchar_t* line = GetCommandLineW();
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

// Runs setup.exe of folder with arguments and waits for it; its exit code, or -1 when it could
// not start.
long runSetup(const Text& folder, const wchar_t* arguments) {
  Text program(folder.get());
  program.append(L"setup.exe");
  constexpr int kLineSize = 32768;
  vlq::single::Buffer buffer(kLineSize * sizeof(wchar_t));
  wchar_t* line = buffer.as<wchar_t>();
  Text quoted(L"\"");
  quoted.append(program).append(L"\" ");
  if (!line || program.overflowed() || quoted.overflowed()) return -1;
  lstrcpynW(line, quoted.get(), kLineSize);
  const int used = lstrlenW(line);
  if (lstrlenW(arguments) >= kLineSize - used) return -1;
  lstrcpyW(line + used, arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.get(), line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  Handle thread(process.hThread), child(process.hProcess);
  WaitForSingleObject(child.get(), INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(child.get(), &code);
  return static_cast<long>(code);
}

int run() {
  wchar_t own[MAX_PATH];
  const DWORD ownSize = GetModuleFileNameW(nullptr, own, MAX_PATH);
  if (ownSize == 0 || ownSize >= MAX_PATH) return vlq::exitcode::HostFailure;
  const wchar_t* fileName = own;
  for (const wchar_t* c = own; *c; ++c)
    if (*c == L'\\' || *c == L'/') fileName = c + 1;

  const bool silent = silentRun(ownArguments());
  vlq::single::OwnFile file;
  const vlq::single::OwnFileState state = vlq::single::openOwnFile(own, file);
  Text title(L"Setup di ");
  title.append(file.programName.size() ? file.programName.get() : fileName);
  if (state != vlq::single::OwnFileState::Sound) {
    Text text(L"Il file ");
    text.append(fileName).append(L" \u00e8 danneggiato o incompleto. Scaricatelo di nuovo.");
    tell(title, text, silent);
    return vlq::exitcode::PackageError;
  }

  long status = -1;
  {
    vlq::single::UnpackFolder folder;
    bool unpacked = folder.made();
    if (unpacked) {
      vlq::single::ProgressWindow progress(title.get(), !silent);
      unpacked = vlq::single::unpack(file, folder.path(), progress);
    }
    file.file.reset();
    if (unpacked) status = runSetup(folder.path(), ownArguments());
    if (!unpacked || status < 0) {
      Text text(L"Impossibile preparare l'installazione nella cartella temporanea ");
      text.append(folder.temporary()).append(L".");
      tell(title, text, silent);
      return vlq::exitcode::MachineFailure;
    }
  }
  return static_cast<int>(status);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Before any library is loaded: the system folder is the only place to load them from, and
  // the current folder none.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryW(L"");
  return run();
}
