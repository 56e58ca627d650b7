#include "forms/win32/Win32Host.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/Control.h"
#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/Transcript.h"
#include "forms/script/Script.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/FormView.h"
#include "forms/win32/HiddenOwnerWindow.h"
#include "forms/win32/HostContext.h"
#include "forms/win32/ScriptDriver.h"
#include "forms/win32/WindowClasses.h"
#include "platform/win32/ComHandles.h"
#include "platform/win32/SystemLibraries.h"

namespace vlq::forms {

using namespace win32;

namespace {

// The common controls are no library that Windows always takes from the system folder: loaded
// from there, not imported.
void initCommonControls() {
  INITCOMMONCONTROLSEX init{};
  init.dwSize = sizeof init;
  init.dwICC = ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES;
  if (const auto initControls =
          vlq::win32::systemFunction<BOOL WINAPI(const INITCOMMONCONTROLSEX*)>(
              L"comctl32.dll", "InitCommonControlsEx"))
    initControls(&init);
}

}  // namespace

class Win32Host::Impl {
 public:
  explicit Impl(Transcript* transcript) : owner_(context_) { context_.transcript = transcript; }
  Impl(Script script, Transcript& transcript, Win32ScreenshotSettings screenshots)
      : Impl(&transcript) {
    context_.paintRecord = &transcript;
    driver_.emplace(context_, std::move(script), transcript,
                    ScreenshotSettings{std::move(screenshots.folder), screenshots.everyStep});
  }
  ~Impl() { closeAll(); }

  void formLoaded(Form& form) {
    freeUnloaded();
    auto& view = forms_[&form];
    view = std::make_unique<FormView>(context_, form);
    view->create(ownerFor(form, nullptr));
    context_.pending.rethrowIfAny();
  }

  void formUnloaded(Form& form) {
    if (Transcript* t = context_.transcript) t->add("unload " + form.name());
    const auto it = forms_.find(&form);
    if (it == forms_.end()) return;
    endModal(*it->second);
    forget(*it->second);
    it->second->destroy();
    // The model may go right after its unload: its views are freed as soon as no message of
    // their windows is being handled any more (a button's click may have unloaded the form).
    unloaded_.push_back(std::move(it->second));
    forms_.erase(it);
    freeUnloaded();
    context_.pending.rethrowIfAny();
  }

  void formShown(Form& form) {
    if (Transcript* t = context_.transcript) t->formShown(form.name(), false);
    FormView& view = viewOf(form);
    show(view);
    context_.pending.rethrowIfAny();
    view.reportSize();
    context_.pending.rethrowIfAny();
  }

  void formHidden(Form& form) {
    if (Transcript* t = context_.transcript) t->formHidden(form.name());
    FormView& view = viewOf(form);
    endModal(view);
    view.hide();
    forget(view);
    context_.pending.rethrowIfAny();
  }

  void runModal(Form& form) {
    if (Transcript* t = context_.transcript) t->formShown(form.name(), true);
    FormView& view = viewOf(form);
    context_.labelPaints.paintPending();
    ModalScope scope(*this, view);
    show(view);
    context_.pending.rethrowIfAny();
    view.reportSize();
    context_.pending.rethrowIfAny();
    while (form.loaded() && form.visible() && form.modal()) {
      MSG msg;
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!view.hwnd() || !IsDialogMessageA(view.hwnd(), &msg)) {
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
        freeUnloaded();
        context_.pending.rethrowIfAny();
        continue;
      }
      // No message waits: what the handlers changed is painted now, and the next change at once.
      context_.labelPaints.settle();
      if (driver_) {
        if (MsgWaitForMultipleObjectsEx(0, nullptr, ScriptDriver::kIdleMs, QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT)
          driver_->step(view);
        freeUnloaded();
        context_.pending.rethrowIfAny();
      } else {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      }
    }
  }

  void formChanged(Form& form) {
    if (const auto it = forms_.find(&form); it != forms_.end()) it->second->syncForm();
    context_.pending.rethrowIfAny();
  }

  void controlChanged(Control& control) {
    if (Transcript* t = context_.transcript; t && control.kind() == ControlKind::Label)
      t->labelChanged(static_cast<Label&>(control));
    if (ControlView* view = context_.viewOf(control)) view->sync();
    context_.pending.rethrowIfAny();
  }

  int messageBox(const std::string& prompt, int style, const std::string& title) {
    context_.labelPaints.paintPending();
    HWND owner = activeWindow(nullptr);
    if (driver_) {
      driver_->expectMessageBox(prompt, style, title);
      owner_.startTimer(ScriptDriver::kAnswerTickMs, [this] { driver_->answerTick(); });
    }
    // A box with no window of the program under it (all that the uninstaller shows) asks for the
    // foreground itself, so that it is not left behind the window the user started it from.
    const UINT flags =
        static_cast<UINT>(style) | (owner ? 0u : static_cast<UINT>(MB_SETFOREGROUND));
    const int answer = MessageBoxA(owner, prompt.c_str(), title.c_str(), flags);
    if (driver_) {
      owner_.stopTimer();
      driver_->messageBoxClosed();
    }
    context_.pending.rethrowIfAny();
    return answer;
  }

  void paintPending() {
    context_.labelPaints.paintPending();
    context_.pending.rethrowIfAny();
  }
  bool hasPendingPaints() const { return context_.labelPaints.pending(); }

  void closeAll() {
    if (context_.closing) return;
    context_.closing = true;
    for (auto& [form, view] : forms_) view->destroy();
    for (auto& view : unloaded_) view->destroy();
  }

 private:
  // The modal forms, innermost last, each with the windows it disabled.
  struct ModalEntry {
    FormView* view;  // null once the form has been hidden or unloaded
    std::vector<HWND> disabled;
    bool ended = false;
  };

  class ModalScope {
   public:
    ModalScope(Impl& host, FormView& view) : host_(host) {
      ModalEntry entry{&view, {}, false};
      for (auto& [form, other] : host.forms_) {
        HWND window = other->hwnd();
        if (other.get() != &view && window && IsWindowVisible(window) && IsWindowEnabled(window)) {
          EnableWindow(window, FALSE);
          entry.disabled.push_back(window);
        }
      }
      host.modal_.push_back(std::move(entry));
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
    ~ModalScope() {
      host_.release(host_.modal_.back());
      host_.modal_.pop_back();
    }

   private:
    Impl& host_;
  };

  // The window classes and common controls, before the first window.
  struct Prepared {
    Prepared() {
      registerWindowClasses(GetModuleHandleA(nullptr));
      initCommonControls();
    }
  };

  FormView& viewOf(Form& form) {
    auto it = forms_.find(&form);
    if (it == forms_.end()) {
      formLoaded(form);
      it = forms_.find(&form);
    }
    return *it->second;
  }

  // Re-enables the windows a modal form disabled (before it hides, so that its owner becomes
  // the active window again).
  void release(ModalEntry& entry) {
    if (entry.ended) return;
    entry.ended = true;
    if (context_.closing) return;
    for (HWND window : entry.disabled)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }

  // The modal entries of the view end; they no longer name it.
  void endModal(FormView& view) {
    for (auto& entry : modal_) {
      if (entry.view != &view) continue;
      release(entry);
      entry.view = nullptr;
    }
  }

  void freeUnloaded() {
    std::erase_if(unloaded_, [](const auto& view) { return !view->handlingMessage(); });
  }

  // The form the user works with: the innermost modal form, else the last one shown.
  HWND activeWindow(const FormView* except) const {
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
      if (it->view && it->view != except && it->view->hwnd() && IsWindowVisible(it->view->hwnd()))
        return it->view->hwnd();
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
      if (*it != except && (*it)->hwnd() && IsWindowVisible((*it)->hwnd())) return (*it)->hwnd();
    return nullptr;
  }

  // The owner of a form's window: the active form; a form kept out of the task bar and with no
  // form to own it gets the hidden window.
  HWND ownerFor(const Form& form, const FormView* view) const {
    if (HWND active = activeWindow(view)) return active;
    return form.showInTaskbar ? nullptr : owner_.hwnd();
  }

  void show(FormView& view) {
    forget(view);
    shown_.push_back(&view);
    view.show(ownerFor(view.form(), &view));
    view.recordFrontPage();
    // The real window as shown: its caption, and its inner area on the screen (left, top, width,
    // height in pixels), where a screenshot finds its controls.
    if (Transcript* t = context_.transcript; t && view.hwnd()) {
      char caption[512] = {};
      GetWindowTextA(view.hwnd(), caption, sizeof caption);
      RECT client{};
      GetClientRect(view.hwnd(), &client);
      POINT origin{0, 0};
      ClientToScreen(view.hwnd(), &origin);
      t->add("window " + view.form().name() + " caption=" + quoteForTranscript(caption) +
             " client=" + std::to_string(origin.x) + "," + std::to_string(origin.y) + "," +
             std::to_string(client.right) + "," + std::to_string(client.bottom));
    }
  }

  void forget(FormView& view) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &view), shown_.end());
  }

  vlq::win32::ComInitialization com_;
  Prepared prepared_;
  HostContext context_;
  HiddenOwnerWindow owner_;
  std::map<const Form*, std::unique_ptr<FormView>> forms_;
  std::vector<std::unique_ptr<FormView>> unloaded_;  // freed once no message of theirs is handled
  std::vector<ModalEntry> modal_;
  std::vector<FormView*> shown_;  // the forms shown, the last one shown last
  std::optional<ScriptDriver> driver_;
};

Win32Host::Win32Host(Transcript* transcript) : impl_(std::make_unique<Impl>(transcript)) {}
Win32Host::Win32Host(Script script, Transcript& transcript, Win32ScreenshotSettings screenshots)
    : impl_(std::make_unique<Impl>(std::move(script), transcript, std::move(screenshots))) {}
Win32Host::~Win32Host() = default;

void Win32Host::formLoaded(Form& form) {
  impl_->formLoaded(form);
}
void Win32Host::formUnloaded(Form& form) {
  impl_->formUnloaded(form);
}
void Win32Host::formShown(Form& form) {
  impl_->formShown(form);
}
void Win32Host::formHidden(Form& form) {
  impl_->formHidden(form);
}
void Win32Host::runModal(Form& form) {
  impl_->runModal(form);
}
void Win32Host::formChanged(Form& form) {
  impl_->formChanged(form);
}
void Win32Host::controlChanged(Control& control) {
  impl_->controlChanged(control);
}
int Win32Host::messageBox(const std::string& prompt, int style, const std::string& title) {
  return impl_->messageBox(prompt, style, title);
}
void Win32Host::paintPending() {
  impl_->paintPending();
}
bool Win32Host::hasPendingPaints() const {
  return impl_->hasPendingPaints();
}
void Win32Host::closeAll() {
  impl_->closeAll();
}

}  // namespace vlq::forms
