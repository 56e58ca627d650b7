/*
 * Holds the state changes of the simple controls. A setter typically returns early when the value
 * is the same, otherwise stores it, notifies the host through changed() and only then raises its
 * event, so a handler finds the new value already in place. The click methods add the case that
 * setters skip: a click on what is already selected still raises Click.
 */
#include "forms/Controls.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Errors.h"

namespace vlq::forms {

void Label::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed();
}

void TextBox::setText(std::string text) {
  if (text_ == text) return;
  text_ = std::move(text);
  changed();
  raise(onChange);
}

void ListBox::addItem(std::string item, int index) {
  std::size_t at = items_.size();
  if (sorted) {
    const std::string key = lowerAnsi(item);
    // upper_bound needs the rows to be in order already and puts an equal key after its equals:
    // "B" added to "a", "b", "c" lands at 2. A sorted list ignores the index argument.
    const auto it = std::upper_bound(
        items_.begin(), items_.end(), key, [](const std::string& k, const std::string& existing) {
          const std::string other = lowerAnsi(existing);
          return std::lexicographical_compare(
              k.begin(), k.end(), other.begin(), other.end(), [](char a, char b) {
                // Compares as unsigned so that accented letters, codes above 127, sort after the
                // ASCII ones even where char is signed.
                return static_cast<unsigned char>(a) < static_cast<unsigned char>(b);
              });
        });
    at = static_cast<std::size_t>(it - items_.begin());
  } else if (index >= 0) {
    if (static_cast<std::size_t>(index) > items_.size()) throw Error("invalid list index");
    at = static_cast<std::size_t>(index);
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
  // Keeps the selection on the same item without raising Click: with row 2 selected, an insertion
  // at 1 makes it 3. No selection, -1, is below every position and stays.
  if (listIndex_ >= static_cast<int>(at)) ++listIndex_;
  ++rowChanges_;
  lastInsertedRow_ = static_cast<int>(at);
  changed();
}

void ListBox::clear() {
  items_.clear();
  listIndex_ = -1;
  ++rowChanges_;
  lastInsertedRow_ = -1;
  changed();
}

void ListBox::setListIndex(int index) {
  if (index < -1 || index >= listCount()) throw Error("invalid list index");
  if (listIndex_ == index) return;
  listIndex_ = index;
  changed();
  raise(onClick);
}

void ListBox::click(int index) {
  if (index == listIndex_ && index >= 0) {
    raise(onClick);
  } else {
    setListIndex(index);
  }
}

void OptionButton::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed();
}

void OptionButton::setValue(bool value) {
  if (value) {
    // The siblings are cleared before this option is set, so its Click handler never sees two
    // options set. They notify the host but raise no Click.
    for (Control* sibling : parent().children()) {
      if (sibling == this || sibling->kind() != ControlKind::OptionButton) continue;
      auto* option = static_cast<OptionButton*>(sibling);
      if (option->value_) {
        option->value_ = false;
        option->changed();
      }
    }
  }
  if (value_ == value) return;
  value_ = value;
  changed();
  if (value) raise(onClick);
}

void OptionButton::click() {
  if (value_) {
    raise(onClick);
  } else {
    setValue(true);
  }
}

void CheckBox::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed();
}

void CheckBox::setValue(int value) {
  if (value_ == value) return;
  value_ = value;
  changed();
  raise(onClick);
}

void CommandButton::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed();
}

void Frame::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  changed();
}

void Image::setPicture(std::string bytes) {
  picture_ = std::move(bytes);
  changed();
}

}  // namespace vlq::forms
