/*
 * Gathers changed labels and paints them in batches, one synchronous paint per container window.
 */
#include "forms/win32/LabelPaints.h"

#include <algorithm>
#include <utility>

#include "forms/win32/LabelView.h"

namespace vlq::forms::win32 {

void LabelPaints::changed(LabelView& label) {
  if (std::find(pending_.begin(), pending_.end(), &label) == pending_.end())
    pending_.push_back(&label);
  // A change 10 ms after the last paint stays marked; one after 40 ms paints all marked labels.
  if (lastPaint_ && Clock::now() - *lastPaint_ < kInterval) return;
  paintPending();
}

void LabelPaints::paintPending() {
  if (pending_.empty()) return;
  // Each container paints once, for all of its labels that changed.
  std::vector<HWND> containers;
  // The list is emptied first, so labels marked meanwhile wait for the next batch.
  for (LabelView* label : std::exchange(pending_, {}))
    if (HWND container = label->invalidateChange();
        container && std::find(containers.begin(), containers.end(), container) == containers.end())
      containers.push_back(container);
  for (HWND container : containers) UpdateWindow(container);
  lastPaint_ = Clock::now();
}

void LabelPaints::settle() {
  paintPending();
  lastPaint_.reset();
}

void LabelPaints::forget(const LabelView& label) {
  // Keeps no pointer to a destroyed view.
  std::erase(pending_, &label);
}

}  // namespace vlq::forms::win32
