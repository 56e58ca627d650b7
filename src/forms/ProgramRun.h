#pragma once
// The frame of one program run, shared by setup and Zapura: the body runs until it returns or ends
// the program (vlq::EndProgram, whose exit code the run returns). A programming error (a
// std::exception that no error mode swallowed) ends the run with the program's fatal message
// naming it and ExitCodes' ProgramFault; what was done so far stays done. A host's own faults (a
// ScriptFailure of the script host, say) pass through.

#include <exception>
#include <string>

#include "forms/Application.h"
#include "forms/Types.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

namespace vlq::forms {

// The message box that reports a programming error.
struct FaultMessage {
  std::string text;
  int style = msgbox::Ok;
};

// Runs body() on app; faultMessage(fault's text) gives the message of a programming error.
template <class Body, class MakeFaultMessage>
int runProgram(const Application& app, Body&& body, MakeFaultMessage&& faultMessage) {
  try {
    body();
  } catch (const EndProgram& end) {
    return end.exitCode;
  } catch (const std::exception& fault) {
    const FaultMessage message = faultMessage(std::string(fault.what()));
    app.msgBox(message.text, message.style);
    return exitcode::ProgramFault;
  }
  return exitcode::Done;
}

}  // namespace vlq::forms
