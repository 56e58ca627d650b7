#pragma once
// A multi-line read-only text box (a description, a contract, file data): a window of the host's
// own class that wraps and draws its text itself, where the system's edit box would put it (its
// text rectangle, line height and tab stops) and in the box's colours. The system's edit box lays
// out a long paragraph in quadratic time under Wine (minutes for a few hundred kilobytes); here one
// pass over the text wraps it, and a paint draws only the lines in view. It scrolls by whole lines
// with its scroll bar, the wheel and the arrow, page, Home and End keys; its window text is the
// model's, for whoever reads it. With the focus it shows a caret at the start of the first line
// in view; it offers no selection.

#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/TextWrap.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

class ReadOnlyTextView : public ControlView, public WindowHandler {
 public:
  ReadOnlyTextView(HostContext& context, TextBox& box, ContainerView& container);
  void create() override;
  void sync() override;

  HostContext& context() override { return context_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { forgetWindow(); }

 private:
  DWORD style() const;
  DWORD exStyle() const;
  // Where the system's edit box of this style, size and font puts its text.
  void takeEditBoxLayout();
  // Wraps the text for the text rectangle's width and sets the scroll bar.
  void layout();
  void putText();
  int linesInView() const;
  // A scroll bar's request (SB_LINEUP, ..., SB_THUMBTRACK); the keys make the same ones.
  void scroll(int request);
  void scrollTo(int line);
  void paint(HDC dc, const RECT& client) const;

  TextBox& box_;
  std::string shown_;  // the text laid out
  TextMeasure measure_;
  RECT textRect_{};  // client pixels
  int lineHeight_ = 1;
  std::vector<TextLine> lines_;
  int top_ = 0;  // the first line in view
};

}  // namespace vlq::forms::win32
