#include "platform/WinErrorText.h"

#include "platform/Ansi.h"
#include "platform/WinError.h"

namespace vlq {

namespace {

// The texts, in UTF-8.
constexpr struct {
  uint32_t code;
  const char* text;
} kTexts[] = {
    {winerr::FileNotFound, "impossibile trovare il file specificato"},
    {winerr::PathNotFound, "impossibile trovare il percorso specificato"},
    {winerr::TooManyOpenFiles, "impossibile aprire il file"},
    {winerr::AccessDenied, "accesso negato"},
    {winerr::InvalidHandle, "handle non valido"},
    {winerr::NotEnoughMemory, "memoria insufficiente"},
    {winerr::InvalidDrive, "impossibile trovare l'unità specificata"},
    {winerr::NotReady, "periferica non pronta"},
    {winerr::GeneralFailure, "una periferica collegata al sistema non funziona"},
    {winerr::SharingViolation, "il file è utilizzato da un altro processo"},
    {winerr::FileExists, "il file esiste"},
    {winerr::InvalidParameter, "parametro non corretto"},
    {winerr::DiskFull, "spazio insufficiente sul disco"},
    {winerr::InvalidName,
     "la sintassi del nome del file, della directory o del volume non è corretta"},
    {winerr::DirNotEmpty, "la directory non è vuota"},
    {winerr::BadPathname, "il percorso specificato non è valido"},
    {winerr::AlreadyExists, "impossibile creare un file, se il file esiste già"},
    {winerr::FilenameTooLong, "il nome del file o l'estensione è troppo lungo"},
    {winerr::MoreData, "sono disponibili altri dati"},
    {winerr::NoMoreItems, "non sono disponibili altri dati"},
    {winerr::Directory, "nome di directory non valido"},
    {winerr::KeyDeleted,
     "la chiave del Registro di sistema è stata contrassegnata per l'eliminazione"},
};

}  // namespace

std::string windowsErrorText(uint32_t code) {
  const std::string number = "errore " + std::to_string(code);
  for (const auto& [known, text] : kTexts)
    if (known == code) return number + ": " + utf8ToAnsi(text).value_or(text);
  return number;
}

}  // namespace vlq
