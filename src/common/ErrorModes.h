#pragma once
// The two error modes. skipStep runs one step in skip mode: a failure of the step is swallowed and
// the caller goes on with its next step. EndProgram always passes through.

#include <exception>
#include <utility>

#include "platform/Errors.h"

namespace vlq {

// Runs step; returns true when it completed, false when it failed and was abandoned.
template <class Step>
bool skipStep(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const EndProgram&) {
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

// Runs body in fatal mode: a failure calls onFailure (which shows the fatal message) and ends the
// program.
template <class Body, class OnFailure>
void runFatal(Body&& body, OnFailure&& onFailure) {
  try {
    std::forward<Body>(body)();
  } catch (const EndProgram&) {
    throw;
  } catch (const std::exception&) {
    std::forward<OnFailure>(onFailure)();
    throw EndProgram{};
  }
}

}  // namespace vlq
