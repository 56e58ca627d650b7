#pragma once
// The two error modes. skipStep runs one step in skip mode: a failure of the step is swallowed and
// the caller goes on with its next step. Only the failures of operations (vlq::Error: platform
// failures, conversions, invalid property values) count; a programming error (bad_alloc, an index
// out of range, ...) passes through both modes and ends the program at its entry, and so does
// EndProgram.
//
// A FatalFailure is a failure that no skipped step may swallow (the uninstall log that cannot be
// written: the objects its records name must not be made without them). It passes through skip
// mode to the run around the steps, which ends in fatal mode.

#include <stdexcept>
#include <utility>

#include "platform/Errors.h"

namespace vlq {

// Not a vlq::Error, so that skipStep lets it through.
class FatalFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

// Runs step as skipStep does, handing a failure to onFailure before it is abandoned.
template <class Step, class OnFailure>
bool skipStep(Step&& step, OnFailure&& onFailure) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const Error& failure) {
    std::forward<OnFailure>(onFailure)(failure);
    return false;
  }
}

// Runs step, turning its failure into a FatalFailure.
template <class Step>
void failFatally(Step&& step) {
  try {
    std::forward<Step>(step)();
  } catch (const Error& failure) {
    throw FatalFailure(failure.what());
  }
}

// Runs body in fatal mode: a failure (or a FatalFailure from a step that body skips) calls
// onFailure (which shows the fatal message) and ends the program with exitCode.
template <class Body, class OnFailure>
void runFatal(Body&& body, OnFailure&& onFailure, int exitCode = 0) {
  try {
    std::forward<Body>(body)();
    return;
  } catch (const Error&) {
  } catch (const FatalFailure&) {
  }
  std::forward<OnFailure>(onFailure)();
  throw EndProgram{exitCode};
}

}  // namespace vlq
