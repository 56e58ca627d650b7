#pragma once
// The painting of the windowless labels' changes at a human rate. A long run that handles no
// message (the install run) changes a label far faster than anyone reads it, and each paint costs
// its container a WM_PAINT; so a change is painted at once only when the last paint is at least
// kInterval old, and otherwise marked and painted with a later change or by paintPending: the host
// calls it before a message box or a modal form opens, when a modal loop falls idle, and when the
// program asks before a step that may take long. No timer: nothing is painted meanwhile, and the
// models keep every value.

#include <chrono>
#include <optional>
#include <vector>

#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

class LabelView;

class LabelPaints {
 public:
  static constexpr std::chrono::milliseconds kInterval{30};

  // The label changed: painted now, or marked.
  void changed(LabelView& label);
  // Paints the marked labels now.
  void paintPending();
  // Paints the marked labels, and the next change at once: the windows are quiet.
  void settle();
  bool pending() const { return !pending_.empty(); }
  // The label's view goes.
  void forget(const LabelView& label);

 private:
  using Clock = std::chrono::steady_clock;

  std::vector<LabelView*> pending_;
  std::optional<Clock::time_point> lastPaint_;
};

}  // namespace vlq::forms::win32
