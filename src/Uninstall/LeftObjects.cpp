#include "Uninstall/LeftObjects.h"

#include "platform/Ansi.h"

namespace vlq {

std::string LeftObjects::message() const {
  std::string text =
      "La disinstallazione non è stata completata: questi elementi non sono stati rimossi:"_ansi;
  text += "\n";
  for (const std::string& path : named_) text += "\n" + path;
  if (count_ > named_.size()) {
    const std::uint64_t more = count_ - named_.size();
    text += "\ne altri " + std::to_string(more) + (more == 1 ? " elemento." : " elementi.");
  }
  text +=
      "\n\nChiudere i programmi che li stanno usando, poi avviare di nuovo la disinstallazione "
      "per rimuoverli."_ansi;
  return text;
}

}  // namespace vlq
