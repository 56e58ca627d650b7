#pragma once
// The progress panel in which the install run shows what it does: the backdrop's Frame1 with the
// summary T_R and the current step L_R, implemented by the backdrop (F_Principale).

#include <string>

namespace vlq {

class ProgressPanel {
 public:
  // Writes the run's summary into T_R, then shows the panel.
  virtual void showSummary(const std::string& summary) = 0;
  // Shows the caption of the current step in L_R.
  virtual void showStep(const std::string& caption) = 0;

 protected:
  ~ProgressPanel() = default;
};

}  // namespace vlq
