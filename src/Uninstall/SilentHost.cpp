#include "Uninstall/SilentHost.h"

#include "forms/Types.h"

namespace vlq {

int SilentHost::messageBox(const std::string&, int style, const std::string&) {
  // The buttons are the low four bits of the style.
  return (style & 0xF) == forms::msgbox::YesNo ? forms::msgbox::AnswerYes : forms::msgbox::AnswerOk;
}

}  // namespace vlq
