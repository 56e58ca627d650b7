#pragma once
// The options of setup's command line as one table, which the parser, the check and the help text
// all walk, and the form of their refusals.

#include <string>
#include <string_view>
#include <vector>

#include "Setup/options/SetupOptions.h"

namespace vlq::options {

enum class OptionId {
  Help,
  Silent,
  Folder,
  Group,
  Type,
  Extensions,
  NoExtensions,
  Overwrite,
  NoRestart,
  Log
};

struct OptionLayout {
  OptionId id;
  const char* name;       // after the slash, in upper case
  const char* valueForm;  // what follows "=" in the help, or nullptr for an option without a value
  std::string help;       // its line of help, code-page text
};

// Every option, in the order of the help.
const std::vector<OptionLayout>& optionTable();

// "/NAME", as the messages name the option.
std::string optionName(const OptionLayout& option);
std::string optionName(OptionId id);

// The pieces of a text between separators, the empty ones too: "a,,b" gives a, an empty one, b.
std::vector<std::string> piecesOf(std::string_view text, char separator);

// "Opzione " + option + ": " + why.
OptionsRefusal refusal(std::string_view option, std::string_view why);

}  // namespace vlq::options
