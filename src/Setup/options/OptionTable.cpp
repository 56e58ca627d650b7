#include "Setup/options/OptionTable.h"

#include "platform/Ansi.h"
#include "platform/ExitCodes.h"

namespace vlq::options {

const std::vector<OptionLayout>& optionTable() {
  static const std::vector<OptionLayout> table = {
      {OptionId::Help, "?", nullptr, "queste righe"_ansi},
      {OptionId::Silent, "S", nullptr, "installa senza procedura guidata e senza messaggi"_ansi},
      {OptionId::Folder, "D", "CARTELLA", "la cartella in cui si crea quella del programma"_ansi},
      {OptionId::Group, "GROUP", "NOME", "il gruppo nel menu di avvio"_ansi},
      {OptionId::Type, "TYPE", "1|2|3",
       "il tipo di installazione, per il suo posto nella pagina"_ansi},
      {OptionId::Extensions, "EXT", ".a,.b", "associa al programma solo queste estensioni"_ansi},
      {OptionId::NoExtensions, "NOEXT", nullptr, "non associa alcuna estensione"_ansi},
      {OptionId::Overwrite, "OVERWRITE", "ASK|ALL|NONE|OLDER",
       "file già presenti: chiede, tutti, nessuno, i più vecchi"_ansi},
      {OptionId::NoRestart, "NORESTART", nullptr, "non riavvia Windows e non lo chiede"_ansi},
      {OptionId::Log, "LOG", "FILE", "scrive nel file il resoconto dell'installazione"_ansi},
  };
  return table;
}

std::string optionName(const OptionLayout& option) {
  return std::string("/") + option.name;
}

std::string optionName(OptionId id) {
  for (const OptionLayout& option : optionTable())
    if (option.id == id) return optionName(option);
  return "/";
}

std::vector<std::string> piecesOf(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

OptionsRefusal refusal(std::string_view option, std::string_view why) {
  return {"Opzione " + std::string(option) + ": " + std::string(why)};
}

}  // namespace vlq::options

namespace vlq {

std::string setupOptionsHelp() {
  std::string text = "Opzioni di setup (maiuscole o minuscole, è lo stesso):"_ansi;
  const auto line = [&](const std::string& words) { text += "\r\n" + words; };
  for (const options::OptionLayout& option : options::optionTable())
    line(options::optionName(option) +
         (option.valueForm ? std::string("=") + option.valueForm : "") + ": " + option.help);
  line("Un valore con spazi va tra virgolette: /D=\"C:\\Programmi\\Mia ditta\""_ansi);
  line("Con /S il contratto si intende accettato; senza /OVERWRITE vale OLDER."_ansi);
  line("Senza /S le opzioni preparano le pagine, che si vedono lo stesso."_ansi);
  line("");
  line("Codici di uscita:"_ansi);
  const struct {
    int code;
    std::string meaning;
  } codes[] = {
      {exitcode::Done, "installazione completata"_ansi},
      {exitcode::UserQuit, "installazione interrotta dall'utente"_ansi},
      {exitcode::ScriptFailure,
       "lo script (VLQ_SCRIPT) non ha potuto guidare l'installazione"_ansi},
      {exitcode::ProgramFault, "errore del programma"_ansi},
      {exitcode::PackageError, "errore nel pacchetto"_ansi},
      {exitcode::MachineFailure, "errore del sistema che ha fermato l'installazione"_ansi},
      {exitcode::HostFailure, "il programma non ha potuto partire"_ansi},
      {exitcode::DoneWithFailures, "installazione incompleta: qualcosa non è stato fatto"_ansi},
      {exitcode::RestartNeeded, "installazione completata, serve riavviare Windows"_ansi},
      {exitcode::OptionsRefused, "opzioni che non si possono seguire: nulla è stato fatto"_ansi},
  };
  for (const auto& [code, meaning] : codes) line(std::to_string(code) + ": " + meaning);
  return text;
}

}  // namespace vlq
