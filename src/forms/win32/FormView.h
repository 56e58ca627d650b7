#pragma once
// The top-level window of a form: made when the form is loaded, with the border, caption and
// buttons the form asks for; shown in the place it asks for (centred on its owner, maximised,
// ...); painting the form's persistent drawing and its labels, double-buffered; turning Enter
// and Escape into the default and cancel buttons, and its close box into the form's unload.

#include <string>
#include <unordered_map>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "forms/win32/ContainerView.h"
#include "forms/win32/ToolTips.h"
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

class FormView : public ContainerView, public WindowHandler {
 public:
  FormView(HostContext& context, Form& form);
  ~FormView() override;

  Form& form() const { return form_; }
  HWND hwnd() const { return window_; }

  // Makes the window, hidden, and the windows of all controls. owner may be null.
  void create(HWND owner);
  // Shows the window (owned by owner, when it has none yet) in its place and state.
  void show(HWND owner);
  void hide();
  // Destroys the window; the views forget their windows.
  void destroy();
  // A message of the form's window or of one of its controls' windows is being handled: the view
  // must stay until it has been.
  bool handlingMessage() const;

  // The form's caption or drawing changed.
  void syncForm();
  // Reports the inner size to the form, which raises Resize.
  void reportSize();
  // Writes a page line to the transcript when the front frame changed.
  void recordFrontPage();
  void setToolTip(HWND tool, const std::string& text);
  // The caption a label had when the form's window was made: the record of paints takes it as
  // the one painted before, however late the label's frame shows its controls.
  const std::string& captionAtCreation(const Label& label) const;

  // Presses the default (Enter) or the cancel (Escape) button, when one can be reached.
  void pressDefaultButton(bool cancel);

  HWND containerHwnd() const override { return window_; }
  FormView& formView() override { return *this; }
  Color background() const override { return form_.backColor; }

  HostContext& context() override { return shared_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override;

 private:
  void paint(HDC dc, const RECT& client);
  void place(HWND owner);

  Form& form_;
  HWND window_ = nullptr;
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  ToolTips toolTips_;
  bool sizeReported_ = false;
  SIZE reportedSize_{};
  HWND lastFocus_ = nullptr;
  std::string frontPage_;
  std::unordered_map<const Label*, std::string> captionsAtCreation_;
};

}  // namespace vlq::forms::win32
