#pragma once
// The two error modes. skipStep runs one step in skip mode: a failure of the step is swallowed and
// the caller goes on with its next step. Only the failures of operations (vlq::Error: platform
// failures, conversions, invalid property values) count; a programming error (bad_alloc, an index
// out of range, ...) passes through both modes and ends the program at its entry, and so does
// EndProgram.

#include <utility>

#include "platform/Errors.h"

namespace vlq {

// Runs step; returns true when it completed, false when it failed and was abandoned.
template <class Step>
bool skipStep(Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const Error&) {
    return false;
  }
}

// Runs body in fatal mode: a failure calls onFailure (which shows the fatal message) and ends the
// program.
template <class Body, class OnFailure>
void runFatal(Body&& body, OnFailure&& onFailure) {
  try {
    std::forward<Body>(body)();
  } catch (const Error&) {
    std::forward<OnFailure>(onFailure)();
    throw EndProgram{};
  }
}

}  // namespace vlq
