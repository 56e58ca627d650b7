#pragma once
// setup's command line: the options of a run without a person, and the presets of the wizard's
// pages. In the Windows convention: each option a slash and a name, case-blind, some with "=" and
// a value that runs to the next blank (or in double quotes, to the closing quote); the folder's
// value without quotes runs on over blanks to the next option (a blank and a slash) or to the end
// of the line:
//
//   /?                     the options, in a message box (native: also setup --help)
//   /S                     no wizard, no backdrop, no message box
//   /D=FOLDER              the folder the folder page's list opens; DefaultFolderName is
//                          appended to it as the page appends it
//   /GROUP=NAME            the start-menu group
//   /TYPE=1|2|3            the install type, by its place on the page
//   /EXT=.a,.b | /NOEXT    the extensions to associate (the others are not), or none
//   /OVERWRITE=ASK|ALL|NONE|OLDER
//                          files that exist: asked (the wizard's dialog), all replaced, none
//                          replaced, or replaced only when older than the package's
//   /NORESTART             no restart, and no question about it
//   /LOG=FILE              the record of the run for people (common/RunLog.h)
//
// Parsing checks the form of each option; whether the package and the machine can follow them
// (an install type the package offers, a folder that can be made) is checked at start-up, before
// anything is made. Either refusal ends the run with exitcode::OptionsRefused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Package/ExtensionList.h"
#include "Package/PackageSettings.h"
#include "platform/FileSystem.h"

namespace vlq {

enum class OverwriteRule { Ask, All, None, Older };

struct SetupOptions {
  // The command line they were read from, for the record of the run.
  std::string commandLine;
  bool help = false;
  bool silent = false;
  std::optional<std::string> folder;  // code-page text, as given
  std::optional<std::string> group;
  std::optional<int> installType;  // 1, 2 or 3: the place on the page
  // Set: the extensions to associate (lower case, each with its dot); empty with noExtensions.
  std::optional<std::vector<std::string>> extensions;
  bool noExtensions = false;
  // Unset: ASK in a run with a person, OLDER in a silent one.
  std::optional<OverwriteRule> overwrite;
  bool noRestart = false;
  std::optional<std::string> logFile;

  // The rule for files that exist that the run follows.
  OverwriteRule overwriteRule() const {
    return overwrite.value_or(silent ? OverwriteRule::Older : OverwriteRule::Ask);
  }

  friend bool operator==(const SetupOptions&, const SetupOptions&) = default;
};

// A command line whose options cannot be followed; the message says which option and why, in
// Italian.
struct OptionsRefusal {
  std::string message;
};

// The options of a command line as Windows hands it over (the program's own name already taken
// off), code-page text. Throws OptionsRefusal for an unknown option, a value of the wrong form, an
// option given twice, /EXT with /NOEXT, or /OVERWRITE=ASK with /S. An empty line gives no options.
SetupOptions parseSetupOptions(std::string_view commandLine);

// Whether /S is one of the command line's words, case-blind, whatever else it holds: a command
// line meant for a silent run shows nothing even when it is refused.
bool mentionsSilent(std::string_view commandLine);

// Whether this package and this machine can follow the options, checked before anything is made:
// the install type is one the package offers; the folder is a full path whose drive is ready,
// each of whose levels is a name Windows can hold and none of which is a file; the group is a
// name Windows can hold; each extension is one the package offers. The refusal, or none.
std::optional<OptionsRefusal> refusalOf(const SetupOptions& options,
                                        const PackageSettings& settings,
                                        const std::vector<ExtensionRow>& extensions,
                                        FileSystem& fileSystem);

// The option button of the install-type page that /TYPE names: Op_Tipo(0), Op_Tipo(1), Op_Tipo(3)
// for 1, 2 and 3.
int installTypeButton(int installType);

// Whether an entry of the extension list stays chosen: every entry without /EXT or /NOEXT; with
// /EXT the entries it names, compared without regard to case; with /NOEXT none.
bool extensionChosen(const SetupOptions& options, std::string_view listEntry);

// The text that /? shows: every option with a line of what it does, and the exit codes.
std::string setupOptionsHelp();

}  // namespace vlq
