#include "platform/sandbox/SandboxShellCommands.h"

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"
#include "platform/Shell.h"
#include "platform/sandbox/HostProgram.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxRegistry.h"
#include "platform/sandbox/ShellLinkFile.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::sandbox {

namespace {

// The rest of a line from at on, without the blanks that lead it.
std::string restFrom(const std::string& line, std::size_t at) {
  const std::size_t rest = line.find_first_not_of(' ', at);
  return rest == std::string::npos ? "" : line.substr(rest);
}

// The file name's extension with its dot, or "" when the name has none.
std::string extensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('\\');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last backslash belongs to a folder: C:\a.b\readme has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return path.substr(dot);
}

std::string classDefaultValue(Registry& registry, const std::string& key) {
  return RegistryText(registry, regroot::ClassesRoot, key, "");
}

}  // namespace

CommandLine splitCommandLine(const std::string& line) {
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    // Without a closing quote everything after the opening one is the program, blanks included,
    // and there are no arguments.
    if (close == std::string::npos) return {line.substr(1), ""};
    return {line.substr(1, close - 1), restFrom(line, close + 1)};
  }
  // The first match wins, so blanks in folder names do no harm: C:\My Files\a.exe /x splits into
  // C:\My Files\a.exe and /x. In a.exefile the four characters match but no blank or end follows,
  // and the search goes on. Adding 4 to at, rather than taking it from the size, keeps a line
  // shorter than four characters from wrapping the unsigned number.
  for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
    if (equalsNoCase(std::string_view(line).substr(at, 4), ".exe") &&
        (at + 4 == line.size() || line[at + 4] == ' '))
      return {line.substr(0, at + 4), restFrom(line, at + 4)};
  }
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return {line, ""};
  return {line.substr(0, blank), line.substr(blank + 1)};
}

Opening documentOpening(Registry& registry, const std::string& document) {
  const std::string extension = extensionOf(document);
  if (extension.empty()) return {Opening::Outcome::NoExtension, ""};
  const std::string type = classDefaultValue(registry, extension);
  if (type.empty()) return {Opening::Outcome::NoProgram, ""};
  const std::string verb = classDefaultValue(registry, type + "\\shell");
  // If .txt names the type txtfile and that type's shell key has no default value, the command is
  // read from txtfile\shell\open\command.
  std::string line = classDefaultValue(
      registry, type + "\\shell\\" + (verb.empty() ? "open" : verb) + "\\command");
  if (line.empty()) return {Opening::Outcome::NoProgram, ""};
  // The search goes on behind the inserted text, so a "%1" in the document's own name is not
  // replaced again and the loop ends.
  for (std::size_t at = line.find("%1"); at != std::string::npos;
       at = line.find("%1", at + document.size()))
    line.replace(at, 2, document);
  return {Opening::Outcome::Command, line};
}

Opening fileOpening(Platform& platform, const std::string& file) {
  if (!equalsNoCase(extensionOf(file), ".lnk")) return documentOpening(platform.registry, file);
  const ShellLinkContent link = readShellLink(platform.fileSystem.readFile(file));
  // The target goes to documentOpening() and not back into this function, so a chain of shortcuts
  // is not followed and cannot loop.
  if (!shortcut::isProgram(link.target)) return documentOpening(platform.registry, link.target);
  return {Opening::Outcome::Command,
          link.target + (link.arguments.empty() ? "" : " " + link.arguments)};
}

std::vector<UninstallEntry> uninstallEntries(SandboxMachine& machine) {
  Registry& registry = machine.platform().registry;
  std::vector<UninstallEntry> entries;
  for (const std::u16string& name :
       machine.registry().subKeyNames(u"HKEY_LOCAL_MACHINE\\" + ansiToUtf16(kUninstallListKey))) {
    if (!hasAnsiForm(name)) continue;
    const std::string key = utf16ToAnsi(name);
    const std::string path = std::string(kUninstallListKey) + "\\" + key;
    const auto text = [&](const char* value) {
      return RegistryText(registry, regroot::LocalMachine, path, value);
    };
    entries.push_back(
        {key, text("DisplayName"), text("UninstallString"), text("QuietUninstallString")});
  }
  return entries;
}

bool runsOnMachine(Platform& platform, const CommandLine& command) {
  const std::size_t slash = command.program.find_last_of('\\');
  const std::string name =
      slash == std::string::npos ? command.program : command.program.substr(slash + 1);
  if (!equalsNoCase(name, kUninstallerFileName)) return false;
  // The name is compared first, so the file system is asked only about a possible uninstaller. A
  // probe that throws PlatformError counts as no.
  try {
    return platform.fileSystem.probeRead(command.program);
  } catch (const PlatformError&) {
    return false;
  }
}

int runMachineCommand(const std::filesystem::path& machineFolder, const CommandLine& command,
                      const std::filesystem::path& script) {
  // On Linux this link names the running executable, so its neighbour is found whatever the
  // current folder is.
  const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
  // The arguments stay one string: "/a /b" reaches the program as a single argument, not as two.
  // The empty transcript path leaves VLQ_TRANSCRIPT as it is.
  return runNativeProgram(self.parent_path() / "zapura", machineFolder,
                          std::vector<std::string>{ansiToUtf8(command.arguments)}, script, {});
}

int runNativeProgram(const std::filesystem::path& program,
                     const std::filesystem::path& machineFolder,
                     const std::vector<std::string>& arguments, const std::filesystem::path& script,
                     const std::filesystem::path& transcript) {
  std::vector<std::string> variables{
      "VLQ_MACHINE=" + std::filesystem::absolute(machineFolder).string(),
      "VLQ_SCRIPT=" + (script.empty() ? "" : std::filesystem::absolute(script).string())};
  if (!transcript.empty())
    variables.push_back("VLQ_TRANSCRIPT=" + std::filesystem::absolute(transcript).string());
  return runHostProgram(program, arguments, variables);
}

}  // namespace vlq::sandbox
