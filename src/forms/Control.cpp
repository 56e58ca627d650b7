/*
 * Ties controls to their containers and to the form above them. A control adds itself to its
 * parent when constructed, and its change notices go through the parents to the owning form, which
 * passes them to the host while it is loaded. Lookup by name walks the same tree downwards, frame
 * by frame.
 */
#include "forms/Control.h"

#include <algorithm>

#include "forms/Container.h"
#include "forms/Controls.h"
#include "forms/Form.h"

namespace vlq::forms {

Control::Control(Container& parent, ControlKind kind, std::string name, int index)
    : parent_(parent), kind_(kind), name_(std::move(name)), index_(index) {
  parent_.adopt(*this);
}

std::string Control::qualifiedName() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

Form& Control::form() const {
  return parent_.owningForm();
}

void Control::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  changed();
}

void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  changed();
}

void Control::bringToFront() {
  parent_.moveToFront(*this);
  changed();
}

void Control::changed() {
  form().controlChanged(*this);
}

Control* Container::find(const std::string& qualifiedName) const {
  for (Control* child : children_) {
    if (child->qualifiedName() == qualifiedName) return child;
    if (child->kind() == ControlKind::Frame)
      if (Control* found = static_cast<Frame*>(child)->find(qualifiedName)) return found;
  }
  return nullptr;
}

void Container::moveToFront(Control& child) {
  const auto it = std::find(children_.begin(), children_.end(), &child);
  // Rotating keeps the order of the others: with children A, B, C, moving C to the front gives C,
  // A, B.
  if (it != children_.end()) std::rotate(children_.begin(), it, it + 1);
}

}  // namespace vlq::forms
