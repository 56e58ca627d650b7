#pragma once
// The script on real windows: when the modal form's message loop is idle, the next action is done
// the way a user does it, by sending the real messages to the control's window (BM_CLICK, typing
// into an edit, LB_SETCURSEL with LBN_SELCHANGE, CB_SETCURSEL with CBN_SELCHANGE, a double-click
// on a folder row, Enter and Escape as WM_KEYDOWN, WM_CLOSE); a message box is answered from
// within its own loop (a timer of the host's hidden window), after its caption and text have been
// read from the window and written to the transcript. The failures are those of the script host.

#include <optional>
#include <string>

#include "forms/Transcript.h"
#include "forms/script/Script.h"
#include "forms/win32/HostContext.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms {
class Control;
}

namespace vlq::forms::win32 {

class FormView;
class ControlView;

struct ScreenshotSettings {
  std::string folder;      // Windows path; empty: no screenshot is saved
  bool everyStep = false;  // also one after every step, and one of every message box
};

class ScriptDriver {
 public:
  // The scripted user's pauses, as short as the windows need to have settled (measured under
  // Wine): the quiet time of the modal loop before the next action, and the period of the timer
  // that answers a message box (the system's shortest).
  static constexpr DWORD kIdleMs = 5;
  static constexpr UINT kAnswerTickMs = USER_TIMER_MINIMUM;

  ScriptDriver(HostContext& context, Script script, Transcript& transcript,
               ScreenshotSettings screenshots);

  // The modal form waits for the user; its loop is idle. Does the next action, or first the
  // screenshot of the last step. Throws ScriptFailure when the script has ended.
  void step(FormView& modal);

  // A message box is about to open: its answer must be the script's next action. Throws
  // ScriptFailure when it is not, or names a button the box does not have.
  void expectMessageBox(const std::string& prompt, int style, const std::string& title);
  // A tick of the answer timer while the box is open: records and answers it once it is shown.
  void answerTick();
  void messageBoxClosed() { answer_.reset(); }

  const Script& script() const { return script_; }

 private:
  void perform(const ScriptAction& action, FormView& modal);
  void click(const ScriptAction& action, ControlView& view, FormView& modal);
  void type(const ScriptAction& action, ControlView& view);
  void pick(const ScriptAction& action, ControlView& view);
  void chooseDrive(const ScriptAction& action, ControlView& view);
  void openFolder(const ScriptAction& action, ControlView& view);
  bool reachable(ControlView& view, FormView& modal) const;

  // SendMessage, then whatever a handler threw on the way.
  LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // A notification to the control's container, as the control sends it.
  void notifyParent(HWND control, int code);
  void screenshot(const std::string& name);
  // One line for each control of the form that has a view and a text of its own, by name:
  // text F_S Label4 needs=305x60 has=321x49 (pixels).
  void measure(const std::string& form);
  // Whether the windows have been quiet long enough for a screenshot (or waited for too long).
  bool readyForScreenshot();

  HostContext& context_;
  Script script_;
  Transcript& transcript_;
  ScreenshotSettings screenshots_;
  int steps_ = 0;
  std::string lastStep_ = "start";
  bool stepShot_ = false;
  bool screenshotDue_ = false;
  DWORD dueSince_ = 0;

  struct Answer {
    int button = 0;  // IDOK, IDYES, IDNO
    std::string name;
    int style = 0;
    int ticksWaiting = 0;
    int ticksShown = 0;
  };
  std::optional<Answer> answer_;
};

}  // namespace vlq::forms::win32
