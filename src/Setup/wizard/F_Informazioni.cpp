#include "Setup/wizard/F_Informazioni.h"

#include "Setup/FormDesign.h"
#include "Setup/WizardCollaborators.h"
#include "common/ErrorModes.h"
#include "platform/Ansi.h"
#include "platform/Platform.h"
#include "platform/Shell.h"

#ifndef VLQ_MAKER_EMAIL
#error "VLQ_MAKER_EMAIL (the maker's e-mail address) is a build setting"
#endif
#ifndef VLQ_MAKER_WEB
#error "VLQ_MAKER_WEB (the maker's web address) is a build setting"
#endif

namespace vlq {

using design::place;

F_Informazioni::F_Informazioni(WizardCollaborators& program)
    : Form(program.app(), "F_Informazioni"), program_(program) {
  const forms::Color olive = forms::rgb(192, 192, 0);
  setCaption("Informazioni sull'autore del Setup");
  backColor = olive;
  borderStyle = forms::BorderStyle::FixedDialog;
  controlBox = true;
  minButton = false;
  maxButton = false;
  showInTaskbar = false;
  startPosition = forms::StartPosition::Manual;
  bounds = forms::Rect{3510, 4005, 3810, 1770};
  // The box names no face of its own: the small Arial of the backdrop, in which Label1's four
  // lines fit its place (at 9 points it takes five).
  font = design::arial(8.25);

  for (forms::Label* label : {&Label1, &Label2, &Label3}) {
    label->transparent = true;
    label->backColor = olive;
    label->foreColor = forms::kBlack;
  }
  place(Label1, 240, 120, 3375, 855);
  Label1.alignment = forms::Alignment::Center;
  Label1.font = font;
  Label1.setCaption(
      "Questa Setup è stata creata con VLQ-Setup. Potete trovare il pacchetto sul sito internet "
      "indicato in basso e richiedere informazioni sul programma all'indirizzo che segue."_ansi);

  place(Label2, 120, 1080);
  Label2.autoSize = true;
  Label2.foreColor = design::kRed;
  Label2.font = design::arial(14.25, true);
  Label2.handPointer = true;
  Label2.setCaption(makerEmail());

  place(Label3, 240, 1440);
  Label3.autoSize = true;
  Label3.foreColor = design::kRed;
  Label3.font = design::font("Arial Narrow", 11.25);
  Label3.handPointer = true;
  Label3.setCaption(makerWeb());

  Label2.onClick = [this] { Label2_Click(); };
  Label3.onClick = [this] { Label3_Click(); };
}

std::string F_Informazioni::makerEmail() {
  return VLQ_MAKER_EMAIL;
}
std::string F_Informazioni::makerWeb() {
  return VLQ_MAKER_WEB;
}
// The subject is joined on as it stands, without escaping; a text with spaces or an ampersand
// would have to be percent-encoded first.
std::string F_Informazioni::mailTarget() {
  return "mailto:" + makerEmail() + "?Subject=VLQ-Setup1.00";
}

void F_Informazioni::Label2_Click() {
  open(mailTarget());
}
void F_Informazioni::Label3_Click() {
  open(makerWeb());
}

// The shell opens the target with the program registered for it, not waited for; the dialog stays
// open. When the shell refuses, nothing happens.
void F_Informazioni::open(const std::string& target) {
  skipStep([&] { program_.platform().shell.openDocument(target); });
}

}  // namespace vlq
