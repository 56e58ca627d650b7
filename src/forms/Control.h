#pragma once
// The base of every control: the properties that all kinds share, its place in the container
// hierarchy, and the change notification that keeps a host's window in step with the model.

#include <functional>
#include <string>

#include "forms/Types.h"

namespace vlq::forms {

class Container;
class Form;

enum class ControlKind {
  Label,
  TextBox,
  ListBox,
  OptionButton,
  CheckBox,
  CommandButton,
  Frame,
  DriveList,
  FolderList,
  Image
};

class Control {
 public:
  // index is the control's index in a control array, or -1 for a control of its own.
  Control(Container& parent, ControlKind kind, std::string name, int index = -1);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  ControlKind kind() const { return kind_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  // The name as a script or a transcript writes it: Cm_Avanti, Op_Tipo(3).
  std::string qualifiedName() const;
  Container& parent() const { return parent_; }
  Form& form() const;

  // Design properties, set by the form's constructor before the form is loaded.
  Rect bounds;
  Font font;
  Color foreColor = kBlack;
  Color backColor = kGrey;
  bool transparent = false;
  std::string toolTip;

  bool visible() const { return visible_; }
  void setVisible(bool visible);
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  // Front-to-back order among the siblings: brings this control to the front.
  void bringToFront();

  // Events. A form's constructor connects them to its handlers.
  std::function<void()> onClick;
  std::function<void()> onChange;

 protected:
  // Tells the host that a property changed.
  void changed();
  void raise(const std::function<void()>& event) {
    if (event) event();
  }

 private:
  Container& parent_;
  ControlKind kind_;
  std::string name_;
  int index_;
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace vlq::forms
