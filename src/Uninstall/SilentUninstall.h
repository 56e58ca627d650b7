#pragma once
// What takes the user's place in a silent uninstall (/S): it answers the question Yes (the run
// was asked for) and every other message OK, unseen; what a message would have told is in the
// exit code and the run log. The uninstaller shows no form modally, so it drives none.

#include <string>

#include "forms/Transcript.h"
#include "forms/UnattendedHost.h"
#include "platform/Platform.h"

namespace vlq {

class SilentUninstallDriver final : public forms::UnattendedDriver {
 public:
  void drive(forms::Form& form) override;
  int answer(const std::string& prompt, int style, const std::string& title) override;
};

// Runs the uninstaller without a person on the machine, with its command line as Windows hands it
// over (/S among its options): no form is presented, the transcript records what the run shows.
// Returns the exit code.
int runSilentUninstall(Platform& platform, forms::Transcript& transcript,
                       const std::string& rawCommandLine);

}  // namespace vlq
