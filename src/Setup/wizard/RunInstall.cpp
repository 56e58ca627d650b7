// F_S: the install run, started by the forward button on the last page; it never returns.

#include "Setup/install/InstallRun.h"
#include "Setup/wizard/F_S.h"

namespace vlq {

void F_S::RunInstall() {
  runInstall(program_);
}

}  // namespace vlq
