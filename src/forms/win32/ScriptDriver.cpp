#include "forms/win32/ScriptDriver.h"

#include <map>
#include <vector>

#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/Form.h"
#include "forms/win32/ContainerView.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/FormView.h"
#include "forms/win32/LabelView.h"
#include "forms/win32/ListViews.h"
#include "forms/win32/MessageBoxWindow.h"
#include "forms/win32/Screenshot.h"
#include "forms/win32/TextBoxView.h"
#include "forms/win32/WindowReach.h"
#include "platform/Ansi.h"

namespace vlq::forms::win32 {

namespace {

// A screenshot waits for the windows to be quiet this long (a screenshot brings what was painted
// to the screen itself).
constexpr DWORD kQuietBeforeScreenshotMs = 20;
// The longest a due screenshot is put off while messages keep coming.
constexpr DWORD kScreenshotPatienceMs = 3000;
// A box is answered at the first tick after it is found: a timer's message comes after its
// paints. It must show within 20 seconds.
constexpr int kAnswerTicksShown = 1;
// The limit as a number of ticks; a tick of 50 ms, for example, would make it 400.
constexpr int kAnswerTicksMaximum = 20000 / ScriptDriver::kAnswerTickMs;

// No message arrives during ms milliseconds: the windows have painted.
bool quietFor(DWORD ms) {
  // MWMO_INPUTAVAILABLE also counts messages that were already seen but are still queued; without
  // it the wait could time out with work left to do.
  return MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) ==
         WAIT_TIMEOUT;
}

std::string listText(HWND window, UINT lengthMessage, UINT textMessage, int index) {
  const auto length = SendMessageA(window, lengthMessage, index, 0);
  // A list or combo box answers -1 for an index it does not have; that becomes an empty string.
  if (length < 0) return {};
  std::vector<char> buffer(static_cast<std::size_t>(length) + 2);
  SendMessageA(window, textMessage, index, reinterpret_cast<LPARAM>(buffer.data()));
  return std::string(buffer.data());
}

POINT centreOf(const RECT& r) {
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

LPARAM pointParam(POINT p) {
  // Packs x into the low and y into the high 16 bits, as mouse messages carry them, in the client
  // coordinates of the receiving window.
  return MAKELPARAM(p.x, p.y);
}

// A file name of a step: letters, digits and - _ ( ) kept, anything else as _.
std::string fileNamePart(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '(' || c == ')';
    // For example, "C:\a b" becomes "C__a_b", which is usable within a file name.
    out += keep ? c : '_';
  }
  return out;
}

// The prefix ends in a backslash, so C:\Database does not count as inside C:\Data, and a folder is
// not inside itself. The folder must not be empty, as its last character is read.
bool isInside(const std::string& path, const std::string& folder) {
  const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
  return path.size() > prefix.size() && equalsNoCase(path.substr(0, prefix.size()), prefix);
}

}  // namespace

ScriptDriver::ScriptDriver(HostContext& context, Script script, Transcript& transcript,
                           ScreenshotSettings screenshots)
    : context_(context),
      script_(std::move(script)),
      transcript_(transcript),
      screenshots_(std::move(screenshots)) {}

// SendMessageA returns after the handlers have run, so an exception one of them stored comes out
// here, past the Win32 call, and ends the action.
LRESULT ScriptDriver::send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = SendMessageA(window, message, wParam, lParam);
  context_.pending.rethrowIfAny();
  return result;
}

// List and combo boxes send no notification when a message sets their selection. This sends the
// parent the WM_COMMAND that a user's choice would have caused, with the control's id in the low
// word and the code in the high one.
void ScriptDriver::notifyParent(HWND control, int code) {
  send(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
       reinterpret_cast<LPARAM>(control));
}

void ScriptDriver::screenshot(const std::string& name) {
  if (screenshots_.folder.empty()) return;
  // The folder and its parents.
  for (std::size_t at = screenshots_.folder.find_first_of("\\/", 3); at != std::string::npos;
       at = screenshots_.folder.find_first_of("\\/", at + 1))
    CreateDirectoryA(screenshots_.folder.substr(0, at).c_str(), nullptr);
  // The loop makes the parents and this call the last folder. The search starts at index 3 to pass
  // over a root such as C:\, so C:\out\shots makes C:\out there and the whole path here. A folder
  // that exists already just makes the call fail, which is ignored.
  CreateDirectoryA(screenshots_.folder.c_str(), nullptr);
  std::string path = screenshots_.folder;
  if (path.back() != '\\' && path.back() != '/') path += '\\';
  saveScreenshot(path + name + ".bmp");
}

void ScriptDriver::measure(const std::string& form) {
  std::map<std::string, ControlView::TextFit> fits;
  for (const auto& [control, view] : context_.views)
    if (control->form().name() == form)
      if (const auto fit = view->textFit()) fits.emplace(control->qualifiedName(), *fit);
  for (const auto& [name, fit] : fits)
    transcript_.add("text " + form + " " + name + " needs=" + std::to_string(fit.needs.cx) + "x" +
                    std::to_string(fit.needs.cy) + " has=" + std::to_string(fit.has.cx) + "x" +
                    std::to_string(fit.has.cy));
}

// Answers false to be asked again later, and keeps the time of the first request across those
// calls so that the patience limit covers the whole wait. The unsigned subtraction stays right
// when the tick count wraps around.
bool ScriptDriver::readyForScreenshot() {
  if (!screenshotDue_) {
    screenshotDue_ = true;
    dueSince_ = GetTickCount();
  }
  // Windows that never fall quiet (a blinking caret, a timer) get their picture all the same.
  if (!quietFor(kQuietBeforeScreenshotMs) && GetTickCount() - dueSince_ < kScreenshotPatienceMs)
    return false;
  screenshotDue_ = false;
  return true;
}

// Gets through at most one action or one owed picture a call. An early return leaves the script
// where it was, so the next call carries on from the same place while the windows get time to
// paint in between.
void ScriptDriver::step(FormView& modal) {
  // A step's own screenshot makes the one after it needless.
  if (screenshots_.everyStep && !stepShot_ && lastStep_.rfind("screenshot", 0) != 0) {
    if (!readyForScreenshot()) return;
    char number[16];
    // After seven actions, the last a click on OkButton, the picture is named
    // step-007-click-OkButton.
    snprintf(number, sizeof number, "%03d", steps_);
    screenshot("step-" + std::string(number) + "-" + fileNamePart(lastStep_));
    stepShot_ = true;
    return;
  }
  if (script_.empty())
    throw ScriptFailure{"the script ended while " + modal.form().name() + " waits for the user"};
  // Peeks so that the action stays in the script until the windows are quiet or patience has run
  // out.
  if (script_.peek().verb == "screenshot" && !readyForScreenshot()) return;
  const ScriptAction action = script_.next();
  // Counted and named before perform: a message box opened by the action is answered while perform
  // is still running, and answerTick puts steps_ into its picture's name.
  ++steps_;
  stepShot_ = false;
  lastStep_ = action.verb + (action.target.empty() ? "" : "-" + action.target);
  perform(action, modal);
}

bool ScriptDriver::reachable(ControlView& view, FormView& modal) const {
  HWND top = modal.hwnd();
  // A label is tested through its container's window, which is also where click sends the mouse
  // messages.
  if (auto* label = dynamic_cast<LabelView*>(&view)) {
    if (!label->label().visible() || !label->label().enabled()) return false;
    HWND container = label->container().containerHwnd();
    const POINT centre = centreOf(label->rect());
    // The last test rejects a label whose centre belongs to another label.
    return shownAndEnabled(container, top) && clickLandsOn(top, container, centre) &&
           label->container().labelAt(centre) == label;
  }
  HWND window = view.hwnd();
  if (!window || !shownAndEnabled(window, top)) return false;
  RECT client;
  GetClientRect(window, &client);
  return clickLandsOn(top, window, centreOf(client));
}

void ScriptDriver::perform(const ScriptAction& action, FormView& modal) {
  const std::string& verb = action.verb;
  transcript_.add("action " + verb + (action.target.empty() ? "" : " " + action.target) +
                  (action.argument.empty() ? "" : " " + action.argument));
  Form& form = modal.form();
  HWND top = modal.hwnd();
  if (verb == "answer") failAt(action, "no message box is open");
  if (verb == "screenshot") {
    screenshot(fileNamePart(action.target));
    return;
  }
  if (verb == "measure") {
    measure(action.target);
    return;
  }
  if (verb == "close") {
    if ((GetWindowLongA(top, GWL_STYLE) & WS_SYSMENU) == 0)
      failAt(action, form.name() + " has no close box");
    send(top, WM_CLOSE, 0, 0);
    return;
  }
  if (verb == "key") {
    if (action.target != "Enter" && action.target != "Escape") failAt(action, "unknown key");
    // To the form itself, so that its message loop's dialog keys take it whatever has the focus.
    const WPARAM key = action.target == "Enter" ? VK_RETURN : VK_ESCAPE;
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageA(top, WM_KEYDOWN, key, 1 | (scan << 16));
    PostMessageA(top, WM_KEYUP, key, 1 | (scan << 16) | 0xC0000000u);
    return;
  }
  Control* control = form.find(action.target);
  if (!control) failAt(action, form.name() + " has no control " + action.target);
  ControlView* view = context_.viewOf(*control);
  if (!view || !reachable(*view, modal))
    failAt(action, action.target + " cannot be reached (hidden or disabled)");
  switch (control->kind()) {
    case ControlKind::CommandButton:
    case ControlKind::Label:
    case ControlKind::OptionButton:
    case ControlKind::CheckBox:
      click(action, *view, modal);
      return;
    case ControlKind::TextBox:
      type(action, *view);
      return;
    case ControlKind::ListBox:
      pick(action, *view);
      return;
    case ControlKind::DriveList:
      chooseDrive(action, *view);
      return;
    case ControlKind::FolderList:
      openFolder(action, *view);
      return;
    default:
      failAt(action, action.target + " cannot take '" + verb + "'");
  }
}

void ScriptDriver::click(const ScriptAction& action, ControlView& view, FormView&) {
  const std::string& verb = action.verb;
  const auto wrongKind = [&] { failAt(action, action.target + " cannot take '" + verb + "'"); };
  if (auto* label = dynamic_cast<LabelView*>(&view)) {
    if (verb != "click") wrongKind();
    HWND container = label->container().containerHwnd();
    const LPARAM at = pointParam(centreOf(label->rect()));
    send(container, WM_LBUTTONDOWN, MK_LBUTTON, at);
    send(container, WM_LBUTTONUP, 0, at);
    return;
  }
  HWND window = view.hwnd();
  if (view.control().kind() == ControlKind::CheckBox) {
    // check and uncheck name a state, not a press: a box already in that state gets no click and
    // its handler does not run. BM_CLICK is used to change it because, unlike BM_SETCHECK, it
    // notifies the parent.
    const bool checked = SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
    if (verb == "check") {
      if (!checked) send(window, BM_CLICK, 0, 0);
    } else if (verb == "uncheck") {
      if (checked) send(window, BM_CLICK, 0, 0);
    } else if (verb == "click") {
      send(window, BM_CLICK, 0, 0);
    } else {
      wrongKind();
    }
    return;
  }
  if (verb != "click") wrongKind();
  send(window, BM_CLICK, 0, 0);
}

void ScriptDriver::type(const ScriptAction& action, ControlView& view) {
  // Only an edit box that is not read-only takes typing.
  HWND window = view.hwnd();
  // The view's class matters as well as the style, because a text box can also be shown by
  // ReadOnlyTextView, which is no edit control.
  if (action.verb != "type" || !dynamic_cast<TextBoxView*>(&view) ||
      (GetWindowLongA(window, GWL_STYLE) & ES_READONLY) != 0)
    failAt(action, action.target + " cannot take '" + action.verb + "'");
  // As typing over the whole text: select it, replace the selection.
  SetFocus(window);
  // The range 0 to -1 selects everything, so an empty argument clears the box.
  send(window, EM_SETSEL, 0, -1);
  send(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(action.argument.c_str()));
}

void ScriptDriver::pick(const ScriptAction& action, ControlView& view) {
  HWND window = view.hwnd();
  if (action.verb != "pick") failAt(action, action.target + " cannot take '" + action.verb + "'");
  const int count = static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0));
  std::vector<std::string> rows;
  // The rows are read from the window, so the script is matched against what the list really
  // holds.
  for (int i = 0; i < count; ++i) rows.push_back(listText(window, LB_GETTEXTLEN, LB_GETTEXT, i));
  const int index = scriptRow(action.argument, rows);
  if (index < 0) failAt(action, "no row " + action.argument);
  SetFocus(window);
  send(window, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  notifyParent(window, LBN_SELCHANGE);
}

void ScriptDriver::chooseDrive(const ScriptAction& action, ControlView& view) {
  HWND window = view.hwnd();
  if (action.verb != "drive") failAt(action, action.target + " cannot take '" + action.verb + "'");
  const std::string& wanted = action.argument;
  const int count = static_cast<int>(SendMessageA(window, CB_GETCOUNT, 0, 0));
  int index = -1;
  for (int i = 0; i < count; ++i) {
    const std::string item = listText(window, CB_GETLBTEXTLEN, CB_GETLBTEXT, i);
    // Compares drive letters without regard to case. The argument may be a letter alone or go on
    // after a colon: c, C: and C:\Data all fit drive C, while "cd" fits none.
    if (!item.empty() && !wanted.empty() && lowerAnsi(item[0]) == lowerAnsi(wanted[0]) &&
        (wanted.size() == 1 || wanted[1] == ':'))
      index = i;
  }
  if (index < 0) failAt(action, "no drive " + wanted);
  SetFocus(window);
  send(window, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  notifyParent(window, CBN_SELCHANGE);
}

// Opens the folder by double-clicks on the rows that lead to it, as a user walks there.
void ScriptDriver::openFolder(const ScriptAction& action, ControlView& view) {
  auto* folders = dynamic_cast<FolderListView*>(&view);
  if (!folders || action.verb != "folder")
    failAt(action, action.target + " cannot take '" + action.verb + "'");
  HWND window = view.hwnd();
  const std::string wanted = FolderList::normalizedPath(action.argument);
  SetFocus(window);
  // The bound ends a walk that keeps changing folders without arriving.
  for (int walked = 0; walked < 256; ++walked) {
    const FolderList& list = folders->list();
    if (equalsNoCase(list.path(), wanted)) return;
    const auto& rows = folders->rows();
    int best = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The row of the folder already open leads nowhere, so it is passed over.
      if (equalsNoCase(rows[i].path, list.path())) continue;
      if (equalsNoCase(rows[i].path, wanted)) {
        best = static_cast<int>(i);
        break;
      }
      if (isInside(wanted, rows[i].path) &&
          (best < 0 || rows[i].path.size() > rows[static_cast<std::size_t>(best)].path.size()))
        best = static_cast<int>(i);
    }
    if (best < 0) failAt(action, action.target + " shows no way to " + wanted);
    // Both paths are copied because list and rows are references, and the double-click can change
    // what they refer to.
    const std::string before = list.path();
    const std::string target = rows[static_cast<std::size_t>(best)].path;
    // Selecting the row also scrolls it into view, so the rectangle asked for next lies within the
    // window.
    send(window, LB_SETCURSEL, static_cast<WPARAM>(best), 0);
    RECT item{};
    SendMessageA(window, LB_GETITEMRECT, static_cast<WPARAM>(best),
                 reinterpret_cast<LPARAM>(&item));
    send(window, WM_LBUTTONDBLCLK, MK_LBUTTON, pointParam(centreOf(item)));
    // An unchanged path means the row did not open; stopping here avoids trying the same row until
    // the bound.
    if (folders->list().path() == before)
      failAt(action, "the folder " + target + " cannot be opened");
  }
  failAt(action, "too many steps to " + wanted);
}

void ScriptDriver::expectMessageBox(const std::string& prompt, int style,
                                    const std::string& title) {
  // The answer's number is later used as the dialog id of the button to press, so these values
  // have to agree with the Win32 ones.
  static_assert(msgbox::AnswerOk == IDOK && msgbox::AnswerYes == IDYES && msgbox::AnswerNo == IDNO);
  const ScriptedAnswer scripted = takeAnswer(script_, transcript_, prompt, style, title);
  Answer answer;
  answer.button = scripted.answer;
  answer.name = scripted.button;
  answer.style = style;
  answer_ = answer;
}

void ScriptDriver::answerTick() {
  // With no answer stored, a box on the screen is left alone.
  if (!answer_) return;
  HWND box = findMessageBox();
  if (!box) {
    // Counts ticks without a box. The failure is stored, not thrown, since a tick may run inside a
    // Win32 callback.
    if (++answer_->ticksWaiting > kAnswerTicksMaximum) {
      answer_.reset();
      context_.pending.store(
          std::make_exception_ptr(ScriptFailure{"the message box did not open"}));
    }
    return;
  }
  if (++answer_->ticksShown < kAnswerTicksShown) return;
  // Copied and cleared before the box is touched, so that a further tick cannot answer the same
  // box twice.
  const Answer answer = *answer_;
  answer_.reset();
  if (screenshots_.everyStep) {
    char number[16];
    snprintf(number, sizeof number, "%03d", steps_);
    screenshot("step-" + std::string(number) + "-msgbox-" + fileNamePart(answer.name));
  }
  // Caption and text are read before the press, which closes the box and destroys its window.
  transcript_.messageBox(messageBoxCaption(box), messageBoxText(box), answer.style, answer.name);
  HWND button = GetDlgItem(box, answer.button);
  if (!button) {
    context_.pending.store(
        std::make_exception_ptr(ScriptFailure{"the message box shows no button " + answer.name}));
    // Closes the box all the same, so that the call that opened it returns and the stored failure
    // can be rethrown.
    EndDialog(box, IDCANCEL);
    return;
  }
  // Sent directly, not through send, which would rethrow a pending exception out of this tick.
  SendMessageA(button, BM_CLICK, 0, 0);
}

}  // namespace vlq::forms::win32
