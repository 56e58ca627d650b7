#include "platform/WinErrorText.h"

#include "platform/Ansi.h"
#include "platform/WinError.h"

namespace vlq {

namespace {

std::string descriptionOf(uint32_t code) {
  switch (code) {
    case winerr::FileNotFound:
      return "impossibile trovare il file specificato"_ansi;
    case winerr::PathNotFound:
      return "impossibile trovare il percorso specificato"_ansi;
    case 4:
      return "impossibile aprire il file"_ansi;
    case winerr::AccessDenied:
      return "accesso negato"_ansi;
    case winerr::InvalidHandle:
      return "handle non valido"_ansi;
    case winerr::NotEnoughMemory:
      return "memoria insufficiente"_ansi;
    case winerr::InvalidDrive:
      return "impossibile trovare l'unità specificata"_ansi;
    case winerr::NotReady:
      return "periferica non pronta"_ansi;
    case 31:
      return "una periferica collegata al sistema non funziona"_ansi;
    case winerr::SharingViolation:
      return "il file è utilizzato da un altro processo"_ansi;
    case winerr::FileExists:
      return "il file esiste"_ansi;
    case winerr::InvalidParameter:
      return "parametro non corretto"_ansi;
    case 112:
      return "spazio insufficiente sul disco"_ansi;
    case winerr::InvalidName:
      return "la sintassi del nome del file, della directory o del volume non è corretta"_ansi;
    case winerr::DirNotEmpty:
      return "la directory non è vuota"_ansi;
    case winerr::BadPathname:
      return "il percorso specificato non è valido"_ansi;
    case winerr::AlreadyExists:
      return "impossibile creare un file, se il file esiste già"_ansi;
    case 206:
      return "il nome del file o l'estensione è troppo lungo"_ansi;
    case winerr::MoreData:
      return "sono disponibili altri dati"_ansi;
    case winerr::NoMoreItems:
      return "non sono disponibili altri dati"_ansi;
    case 267:
      return "nome di directory non valido"_ansi;
    case winerr::KeyDeleted:
      return "la chiave del Registro di sistema è stata contrassegnata per l'eliminazione"_ansi;
    default:
      return {};
  }
}

}  // namespace

std::string windowsErrorText(uint32_t code) {
  const std::string number = "errore " + std::to_string(code);
  const std::string description = descriptionOf(code);
  return description.empty() ? number : number + ": " + description;
}

}  // namespace vlq
