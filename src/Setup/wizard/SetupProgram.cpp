#include "Setup/wizard/SetupProgram.h"

#include "Setup/wizard/F_Informazioni.h"
#include "Setup/wizard/F_Principale.h"
#include "Setup/wizard/F_S.h"
#include "Setup/wizard/SetupState.h"
#include "forms/Application.h"
#include "platform/Errors.h"

namespace vlq {

SetupProgram::SetupProgram(Platform& platform, forms::Host& host)
    : platform_(platform),
      app_(std::make_unique<forms::Application>(host, "Setup")),
      state_(std::make_unique<SetupState>()) {
  // The forms reach one another through this object once all of them exist.
  aboutBox_ = std::make_unique<F_Informazioni>(*this);
  wizard_ = std::make_unique<F_S>(*this);
  backdrop_ = std::make_unique<F_Principale>(*this);
}

SetupProgram::~SetupProgram() = default;

int SetupProgram::run() {
  try {
    backdrop_->load();  // the start-up
    backdrop_->show();  // maximised; its first Resize runs the wizard
  } catch (const EndProgram& end) {
    return end.exitCode;
  }
  return 0;
}

int runSetup(Platform& platform, forms::Host& host) {
  SetupProgram program(platform, host);
  return program.run();
}

}  // namespace vlq
