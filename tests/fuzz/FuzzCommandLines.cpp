// Reads the input as setup's and as Zapura's command line. setup's options, where the line is not
// refused, hold only values of their forms, and a silent one is a line that mentions /S; Zapura's
// line without options is read exactly as the uninstaller read every line before it had any.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Setup/options/SetupOptions.h"
#include "common/UninstallCommandLine.h"
#include "platform/Ansi.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void checkSetupLine(std::string_view line) {
  vlq::SetupOptions options;
  try {
    options = vlq::parseSetupOptions(line);
  } catch (const vlq::OptionsRefusal& refusal) {
    require(!refusal.message.empty());
    return;
  }
  if (options.help) {
    vlq::SetupOptions help;
    help.help = true;
    require(options == help);
    return;
  }
  require(!options.installType || (*options.installType >= 1 && *options.installType <= 3));
  require(!(options.silent && options.overwriteRule() == vlq::OverwriteRule::Ask));
  require(!options.noExtensions || (options.extensions && options.extensions->empty()));
  if (options.extensions)
    for (const std::string& extension : *options.extensions)
      require(extension.size() > 1 && extension.front() == '.' &&
              vlq::lowerAnsi(extension) == extension);
  for (const auto* value : {&options.folder, &options.group, &options.logFile})
    require(!*value || !(*value)->empty());
  require(!options.silent || vlq::mentionsSilent(line));
}

void checkUninstallLine(std::string_view line) {
  const vlq::UninstallCommand command = vlq::readUninstallCommandLine(line);
  if (!command.silent && !command.runLogFile) {
    require(command.optionsText.empty());
    require(command.logPath == vlq::uninstallCommandLine(line));
  }
  require(command.logPath.size() <= line.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  checkSetupLine(line);
  checkUninstallLine(line);
  return 0;
}
