#pragma once
// What the sandbox machine's shell does with a command line, as the Windows shell and the Control
// Panel do: it splits the line into its program and the rest, finds the command that opens a file
// by its extension's file type (a shortcut opening what it starts), lists the uninstallable
// programs, and runs the one program of this system that lies on a machine: its uninstaller,
// whose command runs the native zapura beside the running program, on the machine. Any other
// program is never run, and nothing is ever run through a command interpreter. Texts are
// code-page text.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vlq::sandbox {

class SandboxMachine;

// A command line split into its program and the rest, as Windows reads it: a quoted program runs
// to its closing quote; an unquoted one to ".exe" (in any case) followed by a blank or the end,
// else to the first blank. The blanks between the two belong to neither.
struct CommandLine {
  std::string program, arguments;
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};
CommandLine splitCommandLine(const std::string& line);

// What opening a file starts: the command line, or why there is none.
struct Opening {
  enum class Outcome { Command, NoExtension, NoProgram };
  Outcome outcome = Outcome::NoProgram;
  std::string commandLine;
  friend bool operator==(const Opening&, const Opening&) = default;
};

// The command that HKEY_CLASSES_ROOT registers for opening document: the extension's default
// value names the file type, the type's Shell key its default verb ("open" when it names none),
// and that verb's command key the command, each "%1" replaced by the document. The extension
// follows the last dot of the file's name.
Opening documentOpening(Registry& registry, const std::string& document);
// Opening a file as the shell does: a shortcut (.lnk) starts the program it names with its
// arguments, or opens the document it names; any other file is opened as a document.
Opening fileOpening(Platform& platform, const std::string& file);

// The system's list of uninstallable programs: one key per program under kUninstallListKey of
// HKEY_LOCAL_MACHINE (those whose names the ANSI functions can give), with its commands.
struct UninstallEntry {
  std::string key, displayName, uninstallString, quietUninstallString;
};
std::vector<UninstallEntry> uninstallEntries(SandboxMachine& machine);

// Whether the command's program is the machine's uninstaller: a file of the machine named
// kUninstallerFileName. It is the one command that runMachineCommand runs.
bool runsOnMachine(Platform& platform, const CommandLine& command);

// Runs the command (runsOnMachine) on the machine in machineFolder: the native zapura beside the
// running program, with the command's arguments as its command line and VLQ_MACHINE and VLQ_SCRIPT
// naming the machine and script (the other variables, VLQ_TRANSCRIPT too, as they are). Waits
// for it and returns its exit code (128 + the signal that ended it). Throws vlq::Error when it
// cannot be started.
int runMachineCommand(const std::filesystem::path& machineFolder, const CommandLine& command,
                      const std::filesystem::path& script);

// Runs a native program of this system (setup, zapura) on the machine in machineFolder with the
// arguments (UTF-8), VLQ_MACHINE and VLQ_SCRIPT naming the machine and script (VLQ_SCRIPT empty
// when script is) and, when given, VLQ_TRANSCRIPT the transcript (else as it is). Waits for it and
// returns its exit code (128 + the signal that ended it). Throws vlq::Error when it cannot be
// started.
int runNativeProgram(const std::filesystem::path& program,
                     const std::filesystem::path& machineFolder,
                     const std::vector<std::string>& arguments, const std::filesystem::path& script,
                     const std::filesystem::path& transcript);

}  // namespace vlq::sandbox
