#pragma once
// A form or a frame: it holds controls, in front-to-back order.

#include <string>
#include <vector>

namespace vlq::forms {

class Control;
class Form;

class Container {
 public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container() = default;

  // The children, front first.
  const std::vector<Control*>& children() const { return children_; }
  // The control of this container or of a frame inside it with this qualified name (Cm_Avanti,
  // Op_Tipo(3)), or null.
  Control* find(const std::string& qualifiedName) const;
  virtual Form& owningForm() = 0;

 private:
  friend class Control;
  void adopt(Control& child) { children_.push_back(&child); }
  void moveToFront(Control& child);

  std::vector<Control*> children_;
};

}  // namespace vlq::forms
