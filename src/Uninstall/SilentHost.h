#pragma once
// The host of a run without a person (Zapura /S): it presents nothing, and answers each message
// box as the person who asked for the run would, without showing it: Yes to a question (the run
// was asked for), OK to the rest. What a box would have told is in the run's exit code and its
// run log.

#include <string>

#include "forms/Host.h"

namespace vlq {

class SilentHost : public forms::Host {
 public:
  void formLoaded(forms::Form&) override {}
  void formUnloaded(forms::Form&) override {}
  void formShown(forms::Form&) override {}
  void formHidden(forms::Form&) override {}
  void runModal(forms::Form&) override {}
  void formChanged(forms::Form&) override {}
  void controlChanged(forms::Control&) override {}
  int messageBox(const std::string& prompt, int style, const std::string& title) override;
};

}  // namespace vlq
