#pragma once
// The Win32 host: presents the forms as real windows. One top-level window per form and one child
// window per control, kept in step with the models on every change; the user's input on a window
// becomes the model's action (a button's Click, an option chosen, a text typed, ...). A modal form
// disables the other forms and runs its own message loop until it is hidden or unloaded; message
// boxes are the system's, owned by the active form.
//
// A label's change made while no message loop runs is painted at a human rate (LabelPaints.h);
// whatever waits is painted before a message box or a modal form opens, and when the program
// asks (paintPending).
//
// Driven by a script, the host does each scripted action on the real windows (see ScriptDriver.h)
// and writes the transcript of the script host, plus a line with the real caption and inner area
// of each form shown, and a line for each label's caption as it is painted.
//
// No C++ exception crosses a Win32 callback: a handler's exception is kept and rethrown by the
// host's call that led into the callback (vlq::EndProgram and ScriptFailure leave this way).

#include <memory>
#include <string>

#include "forms/Host.h"

namespace vlq::forms {

class Script;
class Transcript;

// How a scripted run keeps screenshots.
struct Win32ScreenshotSettings {
  std::string folder;      // Windows path; empty: screenshots are not saved
  bool everyStep = false;  // one after every step and of every message box, beside `screenshot`
};

class Win32Host : public Host {
 public:
  // For a user; the transcript, when given, records what is shown.
  explicit Win32Host(Transcript* transcript = nullptr);
  // Driven by a script acting on the windows.
  Win32Host(Script script, Transcript& transcript, Win32ScreenshotSettings screenshots = {});
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;
  ~Win32Host() override;

  void formLoaded(Form& form) override;
  void formUnloaded(Form& form) override;
  void formShown(Form& form) override;
  void formHidden(Form& form) override;
  void runModal(Form& form) override;
  void formChanged(Form& form) override;
  void controlChanged(Control& control) override;
  int messageBox(const std::string& prompt, int style, const std::string& title) override;
  void paintPending() override;
  // Whether a change is waiting to be painted.
  bool hasPendingPaints() const;

  // Closes every window without reaching the models any more, which may be gone already. Called
  // when the program's run is over (and by the destructor).
  void closeAll();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vlq::forms
