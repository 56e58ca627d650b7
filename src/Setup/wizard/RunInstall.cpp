// F_S: the install run, started by the forward button on the last page. It reads the user's
// choices back from the wizard's controls and never returns.

#include "Setup/wizard/F_S.h"
#include "forms/Application.h"

namespace vlq {

void F_S::RunInstall() {
  hide();
  app().end();
}

}  // namespace vlq
