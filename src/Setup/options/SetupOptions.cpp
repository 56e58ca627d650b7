// The parsing of setup's command line: the line cut into options, then each option's value read
// and stored.

#include "Setup/options/SetupOptions.h"

#include <algorithm>
#include <set>

#include "Setup/options/OptionTable.h"
#include "platform/Ansi.h"
#include "platform/WindowsNames.h"

namespace vlq {

namespace {

using options::OptionId;
using options::OptionLayout;
using options::optionName;
using options::refusal;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// One word of the command line: an option of the table with its value, or a word that is none.
struct Word {
  std::string text;                      // the option's name as written, or the whole word
  const OptionLayout* option = nullptr;  // none: not a known option
  std::optional<std::string> value;      // what follows "=", without its quotes
};

const OptionLayout* findOption(std::string_view name) {
  for (const OptionLayout& option : options::optionTable())
    if (equalsNoCase(name, option.name)) return &option;
  return nullptr;
}

// Cuts the line into words. A value runs to the next blank or, in double quotes, to the closing
// quote; the folder's value without quotes runs on over blanks to the next option (a blank and a
// slash, which no folder name holds) or to the end of the line, so that a path with blanks given
// last needs no quotes.
std::vector<Word> wordsOf(std::string_view line) {
  std::vector<Word> words;
  std::size_t at = 0;
  const auto toBlank = [&] {
    const std::size_t start = at;
    while (at < line.size() && !isBlank(line[at])) ++at;
    return std::string(line.substr(start, at - start));
  };
  for (;;) {
    while (at < line.size() && isBlank(line[at])) ++at;
    if (at == line.size()) return words;
    Word& word = words.emplace_back();
    if (line[at] != '/') {
      word.text = toBlank();
      continue;
    }
    const std::size_t nameStart = at;
    while (at < line.size() && !isBlank(line[at]) && line[at] != '=') ++at;
    word.text = std::string(line.substr(nameStart, at - nameStart));
    word.option = findOption(word.text.substr(1));
    if (word.option == nullptr) {
      toBlank();
      continue;
    }
    if (at == line.size() || line[at] != '=') continue;
    ++at;
    if (at < line.size() && line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos)
        throw refusal(optionName(*word.option), "manca la virgoletta che chiude il valore"_ansi);
      word.value = std::string(line.substr(at + 1, close - at - 1));
      at = close + 1;
      if (at < line.size() && !isBlank(line[at]))
        throw refusal(optionName(*word.option),
                      "dopo la virgoletta che chiude il valore ci vuole uno spazio"_ansi);
    } else if (word.option->id == OptionId::Folder) {
      std::size_t end = at;
      while (end < line.size() && !(line[end] == '/' && end > at && isBlank(line[end - 1]))) ++end;
      std::size_t last = end;
      while (last > at && isBlank(line[last - 1])) --last;
      word.value = std::string(line.substr(at, last - at));
      at = end;
    } else {
      word.value = toBlank();
    }
  }
}

int typeOf(const std::string& value) {
  if (value.size() == 1 && value[0] >= '1' && value[0] <= '3') return value[0] - '0';
  throw refusal(optionName(OptionId::Type),
                "il tipo di installazione è 1, 2 o 3, non \""_ansi + value + "\"");
}

OverwriteRule overwriteOf(const std::string& value) {
  constexpr struct {
    const char* name;
    OverwriteRule rule;
  } rules[] = {{"ASK", OverwriteRule::Ask},
               {"ALL", OverwriteRule::All},
               {"NONE", OverwriteRule::None},
               {"OLDER", OverwriteRule::Older}};
  for (const auto& [name, rule] : rules)
    if (equalsNoCase(value, name)) return rule;
  throw refusal(optionName(OptionId::Overwrite),
                "il valore è ASK, ALL, NONE o OLDER, non \""_ansi + value + "\"");
}

// The extensions of a list separated by commas, each a dot and the characters of a name, in
// lower case and each once.
std::vector<std::string> extensionsOf(const std::string& value) {
  std::vector<std::string> extensions;
  for (const std::string& piece : options::piecesOf(value, ',')) {
    const std::string extension = lowerAnsi(piece);
    if (extension.size() < 2 || extension[0] != '.' ||
        !std::all_of(extension.begin() + 1, extension.end(), isValidNameCharacter))
      throw refusal(
          optionName(OptionId::Extensions),
          "\""_ansi + extension + "\" non è un'estensione: un punto e un nome, come .txt"_ansi);
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
      extensions.push_back(extension);
  }
  return extensions;
}

void store(SetupOptions& options, OptionId id, const std::string& value) {
  switch (id) {
    case OptionId::Help:
      options.help = true;
      break;
    case OptionId::Silent:
      options.silent = true;
      break;
    case OptionId::Folder:
      options.folder = value;
      break;
    case OptionId::Group:
      options.group = value;
      break;
    case OptionId::Type:
      options.installType = typeOf(value);
      break;
    case OptionId::Extensions:
      options.extensions = extensionsOf(value);
      break;
    case OptionId::NoExtensions:
      options.noExtensions = true;
      options.extensions = std::vector<std::string>{};
      break;
    case OptionId::Overwrite:
      options.overwrite = overwriteOf(value);
      break;
    case OptionId::NoRestart:
      options.noRestart = true;
      break;
    case OptionId::Log:
      options.logFile = value;
      break;
  }
}

}  // namespace

SetupOptions parseSetupOptions(std::string_view commandLine) {
  const std::vector<Word> words = wordsOf(commandLine);
  SetupOptions options;
  // /? asks for the help whatever else the line holds.
  for (const Word& word : words)
    if (word.option != nullptr && word.option->id == OptionId::Help) {
      options.help = true;
      return options;
    }
  std::set<OptionId> given;
  for (const Word& word : words) {
    if (word.text.empty() || word.text[0] != '/')
      throw OptionsRefusal{"\""_ansi + word.text +
                           "\" non è un'opzione: ogni opzione comincia con /"_ansi};
    if (word.option == nullptr)
      throw refusal(word.text, "sconosciuta (setup /? elenca le opzioni)"_ansi);
    const OptionLayout& option = *word.option;
    const std::string name = optionName(option);
    if (!given.insert(option.id).second) throw refusal(name, "data due volte"_ansi);
    if (option.valueForm == nullptr && word.value) throw refusal(name, "non vuole un valore"_ansi);
    if (option.valueForm != nullptr && (!word.value || word.value->empty()))
      throw refusal(name, "manca il valore ("_ansi + name + "=" + option.valueForm + ")");
    store(options, option.id, word.value.value_or(""));
  }
  if (given.contains(OptionId::Extensions) && given.contains(OptionId::NoExtensions))
    throw refusal(optionName(OptionId::Extensions),
                  "non si dà insieme a "_ansi + optionName(OptionId::NoExtensions));
  if (options.silent && options.overwrite == OverwriteRule::Ask)
    throw refusal(optionName(OptionId::Overwrite) + "=ASK",
                  "con "_ansi + optionName(OptionId::Silent) +
                      " nessuno risponde alla domanda: si usi ALL, NONE o OLDER"_ansi);
  return options;
}

bool mentionsSilent(std::string_view commandLine) {
  for (std::size_t at = 0; at < commandLine.size();) {
    while (at < commandLine.size() && isBlank(commandLine[at])) ++at;
    const std::size_t start = at;
    while (at < commandLine.size() && !isBlank(commandLine[at])) ++at;
    if (equalsNoCase(commandLine.substr(start, at - start), optionName(OptionId::Silent)))
      return true;
  }
  return false;
}

}  // namespace vlq
