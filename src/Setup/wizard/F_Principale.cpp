// F_Principale: its design values, the Resize handler, which paints the backdrop, and the progress
// panel.

#include "Setup/wizard/F_Principale.h"

#include "Setup/FormDesign.h"
#include "Setup/SetupState.h"
#include "Setup/WizardCollaborators.h"
#include "Setup/wizard/BackdropBands.h"
#include "Setup/wizard/F_S.h"
#include "platform/Platform.h"

namespace vlq {

using design::arial;
using design::place;

F_Principale::F_Principale(WizardCollaborators& program)
    : Form(program.app(), "F_Principale"), program_(program) {
  setCaption("VLQ-Setup");
  windowState = forms::WindowState::Maximized;
  borderStyle = forms::BorderStyle::None;
  movable = false;
  minButton = false;
  maxButton = false;
  backColor = forms::kWhite;
  font = arial(8.25);
  hasIcon = true;

  place(Label1, 480, 240);
  Label1.autoSize = true;
  Label1.transparent = true;
  Label1.foreColor = forms::kBlack;
  Label1.font = arial(36);

  place(Frame1, 2880, 2520, 5175, 2175);
  Frame1.backColor = forms::kGrey;
  Frame1.captionFont = arial(8.25);
  Frame1.setVisible(false);

  place(T_R, 240, 240, 4695, 1095);
  T_R.multiLine = true;
  T_R.border = false;
  T_R.backColor = forms::kGrey;
  T_R.foreColor = forms::kBlack;
  T_R.font = arial(11.25);

  place(L_R, 240, 1560, 4695, 495);
  L_R.transparent = true;
  L_R.foreColor = forms::kBlack;
  L_R.font = arial(8.25);

  onLoad = [this] { Form_Load(); };
  onResize = [this] { Form_Resize(); };
}

SetupState& F_Principale::state() const {
  return program_.state();
}

void F_Principale::Form_Resize() {
  // Vertical positions in 1/400 of the inner height, horizontal ones in pixels.
  setScaleHeight(kBackdropScaleHeight);
  clearDrawing();
  const int scheme = state().PackageSettings.BackdropScheme;
  double y = 0;
  for (int band = 0; band < kBackdropBands; ++band) {
    if (const auto color = backdropBandColor(scheme, band))
      fillRect(1, y, innerWidthPixels(), y + kBackdropBandHeight, *color);
    y += kBackdropBandHeight;
  }
  // Only the first Resize shows the wizard; it returns when the modal wizard ends.
  if (!wizardShown_) {
    wizardShown_ = true;
    program_.wizard().showModal();
  }
}

void F_Principale::showSummary(const std::string& summary) {
  T_R.setText(summary);
  Frame1.setVisible(true);
}

void F_Principale::showStep(const std::string& caption) {
  L_R.setCaption(caption);
}

}  // namespace vlq
