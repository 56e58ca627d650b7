#pragma once
// The simple control kinds. Setting a value property the way a user would change it raises the
// event that the platform's toolkit raises for it: an option button set to true and a check box or
// list box whose value changes raise Click, a text box whose text changes raises Change.

#include <cstdint>
#include <string>
#include <vector>

#include "forms/Container.h"
#include "forms/Control.h"

namespace vlq::forms {

class Label : public Control {
 public:
  Label(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::Label, std::move(name), index) {
    transparent = true;
  }
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);

  Alignment alignment = Alignment::Left;
  bool autoSize = false;
  bool border = false;
  bool handPointer = false;  // a pointer that marks the label as clickable

  // A click by the user.
  void click() { raise(onClick); }

 private:
  std::string caption_;
};

class TextBox : public Control {
 public:
  TextBox(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::TextBox, std::move(name), index) {
    backColor = kWhite;
  }
  const std::string& text() const { return text_; }
  void setText(std::string text);

  bool multiLine = false;
  bool readOnly = false;
  bool border = true;
  ScrollBars scrollBars = ScrollBars::None;

 private:
  std::string text_;
};

class ListBox : public Control {
 public:
  ListBox(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::ListBox, std::move(name), index) {
    backColor = kWhite;
  }
  bool sorted = false;

  const std::vector<std::string>& items() const { return items_; }
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::string& item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  // Adds an item: at position index when given (0 to listCount), else at the end, or in its
  // sorted place (case-blind, by code page) in a sorted list.
  void addItem(std::string item, int index = -1);
  void clear();
  // For a host that keeps a copy of the rows: how many times they have changed, and the row that
  // the last change inserted (-1 when it inserted none), so that one insertion is shown as one.
  uint64_t rowChanges() const { return rowChanges_; }
  int lastInsertedRow() const { return lastInsertedRow_; }

  // The selected row, -1 for none. A change raises Click.
  int listIndex() const { return listIndex_; }
  void setListIndex(int index);
  // A click by the user on a row: selects it and raises Click, also when it was selected.
  void click(int index);

 private:
  std::vector<std::string> items_;
  int listIndex_ = -1;
  uint64_t rowChanges_ = 0;
  int lastInsertedRow_ = -1;
};

class OptionButton : public Control {
 public:
  OptionButton(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::OptionButton, std::move(name), index) {}
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);

  // Selecting an option clears the other options of the same container and raises Click.
  bool value() const { return value_; }
  void setValue(bool value);
  // A click by the user: selects the option; raises Click also when it was selected already.
  void click();

 private:
  std::string caption_;
  bool value_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::CheckBox, std::move(name), index) {}
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);

  // 0 clear, 1 set. A change raises Click.
  int value() const { return value_; }
  void setValue(int value);

 private:
  std::string caption_;
  int value_ = 0;
};

class CommandButton : public Control {
 public:
  CommandButton(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::CommandButton, std::move(name), index) {}
  // The caption marks its access key with "&".
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);

  bool isDefault = false;  // Enter presses it
  bool isCancel = false;   // Escape presses it
  bool graphical = false;

  // A press by the user (click, access key, Enter or Escape).
  void click() { raise(onClick); }

 private:
  std::string caption_;
};

class Frame : public Control, public Container {
 public:
  Frame(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::Frame, std::move(name), index) {}
  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);
  Font captionFont;
  Form& owningForm() override { return form(); }

 private:
  std::string caption_;
};

// An image box that stretches a picture loaded from a file (see Picture.h).
class Image : public Control {
 public:
  Image(Container& parent, std::string name, int index = -1)
      : Control(parent, ControlKind::Image, std::move(name), index) {}
  bool stretch = true;
  // The picture file's bytes; empty when the box has no picture.
  const std::string& picture() const { return picture_; }
  void setPicture(std::string bytes);

 private:
  std::string picture_;
};

}  // namespace vlq::forms
