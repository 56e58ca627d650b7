/*
 * Shows a drive list as a drop-down combo box. sync() refills the box only when the drives differ
 * from shown_, whose positions match the box's items, and then selects the model's drive.
 * command() offers the chosen drive to the model and syncs either way.
 */
#include "forms/win32/ListViews.h"

#include "platform/Errors.h"

namespace vlq::forms::win32 {

DriveListView::DriveListView(HostContext& context, DriveList& list, ContainerView& container)
    : ControlView(context, list, container), list_(list) {}

void DriveListView::create() {
  // The window's height includes the dropped-down list.
  createWindow("COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0,
               nullptr, context_.metrics.y(3000));
  sync();
}

void DriveListView::sync() {
  syncCommon();
  HWND window = hwnd();
  if (!window) return;
  std::vector<std::string> drives;
  try {
    // If this throws, drives stays empty, so the box is emptied and index below stays -1, which
    // means no selection.
    drives = list_.drives();
  } catch (const Error&) {
  }
  if (drives != shown_) {
    SendMessageA(window, CB_RESETCONTENT, 0, 0);
    for (const auto& drive : drives)
      SendMessageA(window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.c_str()));
    shown_ = drives;
  }
  int index = -1;
  for (std::size_t i = 0; i < shown_.size(); ++i)
    if (shown_[i] == list_.drive()) index = static_cast<int>(i);
  if (SendMessageA(window, CB_GETCURSEL, 0, 0) != index)
    SendMessageA(window, CB_SETCURSEL, index, 0);
}

void DriveListView::command(int code) {
  if (code != CBN_SELCHANGE) return;
  // Without a selection CB_ERR, which is -1, becomes a huge unsigned number and fails the range
  // test.
  const auto index = static_cast<std::size_t>(SendMessageA(hwnd(), CB_GETCURSEL, 0, 0));
  if (index < shown_.size()) {
    try {
      list_.setDrive(shown_[index]);
    } catch (const Error&) {
      // A drive the model does not take: the list shows the model's drive again.
    }
  }
  sync();
}

}  // namespace vlq::forms::win32
