#pragma once
// F_Principale, the start-up form: a borderless maximised window with a vertical colour gradient
// and a large title, behind the wizard. Its Load handler is the start-up of the installer; its
// first Resize shows the wizard modally. The install run writes into its progress panel Frame1
// through ProgressPanel.

#include "Setup/ProgressPanel.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace vlq {

class WizardCollaborators;
struct SetupState;

class F_Principale : public forms::Form, public ProgressPanel {
 public:
  explicit F_Principale(WizardCollaborators& program);

  forms::Label Label1{*this, "Label1"};  // the title
  forms::Frame Frame1{*this, "Frame1"};  // the progress panel, hidden until the install run
  forms::TextBox T_R{Frame1, "T_R"};     // the install run's summary
  forms::Label L_R{Frame1, "L_R"};       // the install run's current step

  void Form_Load();    // the start-up
  void Form_Resize();  // paints the gradient; the first time, shows the wizard

  // The progress panel.
  void showSummary(const std::string& summary) override;
  void showStep(const std::string& caption) override;

 private:
  SetupState& state() const;

  WizardCollaborators& program_;
  bool wizardShown_ = false;
};

}  // namespace vlq
