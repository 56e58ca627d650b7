#pragma once
// The list kinds: a list box (LISTBOX, rows at the model's positions, the model keeping the
// order), the drive list (a drop-down list of the machine's drives) and the folder list (an
// owner-drawn LISTBOX showing FolderList::rows() indented; a double-click opens a folder).

#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/win32/ControlView.h"

namespace vlq::forms::win32 {

class ListBoxView : public ControlView {
 public:
  ListBoxView(HostContext& context, ListBox& list, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;

 private:
  void syncRows();

  ListBox& list_;
  std::vector<std::string> shown_;  // the rows as the window has them
  uint64_t shownChanges_ = 0;       // the model's row changes that they show
};

class DriveListView : public ControlView {
 public:
  DriveListView(HostContext& context, DriveList& list, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;

 private:
  DriveList& list_;
  std::vector<std::string> shown_;
};

class FolderListView : public ControlView {
 public:
  FolderListView(HostContext& context, FolderList& list, ContainerView& container);
  void create() override;
  void sync() override;
  void command(int code) override;
  void drawItem(const DRAWITEMSTRUCT& item) override;

  FolderList& list() const { return list_; }
  // The rows as the window shows them.
  const std::vector<FolderList::Row>& rows() const { return rows_; }

 private:
  FolderList& list_;
  std::vector<FolderList::Row> rows_;
  std::string shownPath_;
};

}  // namespace vlq::forms::win32
