/*
 * Passes message boxes to the host and ends the program by an exception, which unwinds the stack
 * to its catcher.
 */
#include "forms/Application.h"

#include "platform/Errors.h"

namespace vlq::forms {

int Application::msgBox(const std::string& prompt, int style,
                        const std::optional<std::string>& title) const {
  // An empty title still counts as given; title_ stands in only for an absent one.
  return host_.messageBox(prompt, style, title ? *title : title_);
}

void Application::end(int exitCode) const {
  throw EndProgram{exitCode};
}

}  // namespace vlq::forms
