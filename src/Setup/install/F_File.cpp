// F_File: its design values and its buttons.

#include "Setup/install/F_File.h"

#include "Setup/FormDesign.h"
#include "Setup/SetupState.h"
#include "platform/Ansi.h"

namespace vlq {

using design::arial;
using design::place;

F_File::F_File(forms::Application& app, SetupState& state) : Form(app, "F_File"), state_(state) {
  setCaption("NomeFile");
  borderStyle = forms::BorderStyle::FixedDialog;
  controlBox = false;
  minButton = false;
  maxButton = false;
  showInTaskbar = false;
  startPosition = forms::StartPosition::CenterOwner;
  bounds = forms::Rect{0, 0, 6090, 4290};
  backColor = forms::kGrey;
  font = arial(11.25);

  place(Label1, 120, 0, 5775, 375);
  Label1.setCaption("Il file indicato è già presente nel sistema. Sovrascriverlo?"_ansi);
  place(Label2, 120, 360, 2775, 375);
  Label2.font = arial(11.25, true);
  Label2.setCaption("Dati del file già presente:"_ansi);
  place(Label3, 120, 1920, 2775, 375);
  Label3.font = arial(11.25, true);
  Label3.setCaption("Dati del nuovo file:");
  for (const int i : {0, 1}) {
    forms::TextBox& box = T(i);
    place(box, 120, i == 0 ? 720 : 2280, 5775, 1095);
    box.multiLine = true;
    box.readOnly = true;
    box.border = false;
    box.scrollBars = forms::ScrollBars::Vertical;
    box.backColor = forms::kGrey;
    box.font = arial(11.25);
  }

  struct ButtonDesign {
    int left;
    const char* caption;
    forms::Font font;
  };
  const ButtonDesign buttons[] = {{120, "&Sovrascrivi", arial(11.25, true)},
                                  {2040, "Sovrascrivi &Tutti", arial(12, true)},
                                  {3960, "&NON Sovrascrivere", arial(11.25, true)}};
  for (int i = 0; i < 3; ++i) {
    forms::CommandButton& button = Command1(i);
    place(button, buttons[i].left, 3600, 1695, 615);
    button.setCaption(buttons[i].caption);
    button.font = buttons[i].font;
    button.onClick = [this, i] { Command1_Click(i); };
  }
}

// Unloads while the controls, being members, still exist.
F_File::~F_File() {
  unload();
}

void F_File::Command1_Click(int index) {
  state_.OverwriteMode = static_cast<int16_t>(index);
  unload();
}

}  // namespace vlq
