#pragma once
// Runs an action when the scope ends unless dismissed: the undoing of a step half done (a file
// made and not yet complete removed again) on every way out but the one that completes it.

#include <utility>

namespace vlq {

template <class Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (armed_) action_();
  }

  // The step is complete: nothing is undone.
  void dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace vlq
