#pragma once
// What the wizard's forms work with: what the install run works with (the machine, the
// application, the program-wide state ...), which the last forward step hands to the run, and the
// wizard's own forms. The program (SetupProgram) implements it; the forms reach the program through
// nothing else, so that the wizard's library links without the program that drives it.

#include "Setup/InstallCollaborators.h"

namespace vlq {

class F_S;
class F_Informazioni;

class WizardCollaborators : public InstallCollaborators {
 public:
  virtual F_S& wizard() const = 0;
  virtual F_Informazioni& aboutBox() const = 0;

 protected:
  ~WizardCollaborators() = default;
};

}  // namespace vlq
