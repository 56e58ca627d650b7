#include "forms/script/ScriptHost.h"

#include <functional>

#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/Form.h"
#include "platform/Errors.h"

namespace vlq::forms {

namespace {

constexpr int kTwipsPerPixel = 15;  // at 96 pixels to the inch

// A frame is seen when no sibling frame lies in front of it.
bool frontFrame(const Frame& frame) {
  // children() is taken to run from front to back: the first visible frame decides, and hidden
  // frames before it are passed over.
  for (const Control* sibling : frame.parent().children()) {
    if (sibling->kind() != ControlKind::Frame || !sibling->visible()) continue;
    return sibling == &frame;
  }
  return false;
}

// Whether a user can reach the control: it and every frame around it are visible and enabled,
// and each of those frames is the front one among its siblings.
bool reachable(const Control& control) {
  if (!control.visible() || !control.enabled()) return false;
  // Climbs from parent to parent. The cast gives null at the first container that is no frame, the
  // form itself, and that ends the loop.
  for (Container* c = &control.parent(); auto* frame = dynamic_cast<Frame*>(c);
       c = &frame->parent()) {
    if (!frame->visible() || !frame->enabled() || !frontFrame(*frame)) return false;
  }
  return true;
}

CommandButton* findButton(Container& container, bool wantDefault) {
  for (Control* child : container.children()) {
    if (child->kind() == ControlKind::CommandButton) {
      auto* button = static_cast<CommandButton*>(child);
      // An unreachable button does not end the search, so with a default button on each page the
      // one on the front page is found.
      if ((wantDefault ? button->isDefault : button->isCancel) && reachable(*button)) return button;
    }
    if (child->kind() == ControlKind::Frame)
      if (auto* found = findButton(static_cast<Frame&>(*child), wantDefault)) return found;
  }
  return nullptr;
}

}  // namespace

ScriptHost::ScriptHost(Script script, Transcript& transcript, int screenWidth, int screenHeight)
    : script_(std::move(script)),
      transcript_(transcript),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

void ScriptHost::formLoaded(Form&) {}

void ScriptHost::formUnloaded(Form& form) {
  frontPage_.erase(&form);
  forgetUnpainted(form);
  transcript_.add("unload " + form.name());
}

void ScriptHost::formShown(Form& form) {
  transcript_.formShown(form.name(), false);
  firstShow(form);
}

void ScriptHost::formHidden(Form& form) {
  transcript_.formHidden(form.name());
  forgetUnpainted(form);
}

void ScriptHost::firstShow(Form& form) {
  // The front page of a form with pages counts as shown with the form.
  for (Control* child : form.children()) {
    // One call is enough, whichever frame is passed: controlChanged looks for the front visible
    // frame among the form's children itself.
    if (child->kind() == ControlKind::Frame) {
      controlChanged(*child);
      break;
    }
  }
  // Form bounds are in twips but resized takes pixels: a width of 9000 twips becomes 9000 / 15 =
  // 600 pixels.
  if (form.windowState == WindowState::Maximized)
    form.resized(screenWidth_, screenHeight_);
  else
    form.resized(form.bounds.width / kTwipsPerPixel, form.bounds.height / kTwipsPerPixel);
}

void ScriptHost::showModal(Form& form) {
  transcript_.formShown(form.name(), true);
  firstShow(form);
}

void ScriptHost::runModal(Form& form) {
  showModal(form);
  while (form.loaded() && form.visible() && form.modal()) {
    if (script_.empty())
      throw ScriptFailure{"the script ended while " + form.name() + " waits for the user"};
    const ScriptAction action = script_.next();
    perform(action, form);
  }
}

void ScriptHost::formChanged(Form&) {}

void ScriptHost::controlChanged(Control& control) {
  if (control.kind() == ControlKind::Label) {
    const auto& label = static_cast<const Label&>(control);
    const std::pair<std::string, std::string> name{label.form().name(), label.qualifiedName()};
    if (transcript_.labelChanged(label))
      unpainted_[name] = label.caption();
    else if (!label.visible())
      unpainted_.erase(name);
    return;
  }
  if (control.kind() != ControlKind::Frame) return;
  // Record a page when the front frame of a form that the user sees changes; a hidden form's
  // page counts when the form is shown.
  Form& form = control.form();
  if (&control.parent() != static_cast<Container*>(&form) || !form.visible()) return;
  for (Control* child : form.children()) {
    if (child->kind() != ControlKind::Frame || !child->visible()) continue;
    std::string& last = frontPage_[&form];
    if (last != child->qualifiedName()) {
      last = child->qualifiedName();
      transcript_.pageShown(form.name(), last);
    }
    return;
  }
}

void ScriptHost::forgetUnpainted(const Form& form) {
  std::erase_if(unpainted_, [&](const auto& entry) { return entry.first.first == form.name(); });
}

void ScriptHost::paintPending() {
  for (const auto& [label, caption] : unpainted_)
    transcript_.captionPainted(label.first, label.second, caption);
  unpainted_.clear();
}

int ScriptHost::messageBox(const std::string& prompt, int style, const std::string& title) {
  // Throws when the script has no fitting answer; takeAnswer has then already recorded the box as
  // unanswered, and the line below is not written.
  const ScriptedAnswer answer = takeAnswer(script_, transcript_, prompt, style, title);
  transcript_.messageBox(title, prompt, style, answer.button);
  return answer.answer;
}

Control& ScriptHost::find(Form& form, const ScriptAction& action) {
  Control* control = form.find(action.target);
  // failAt throws and does not return, so control is not null from here on.
  if (!control) failAt(action, form.name() + " has no control " + action.target);
  if (!reachable(*control))
    failAt(action, action.target + " cannot be reached (hidden or disabled)");
  return *control;
}

void ScriptHost::perform(const ScriptAction& action, Form& form) {
  const std::string& verb = action.verb;
  transcript_.add("action " + verb + (action.target.empty() ? "" : " " + action.target) +
                  (action.argument.empty() ? "" : " " + action.argument));
  if (verb == "answer") failAt(action, "no message box is open");
  if (verb == "screenshot" || verb == "measure") return;
  if (verb == "close") {
    if (!form.controlBox) failAt(action, form.name() + " has no close box");
    form.unload();
    return;
  }
  if (verb == "key") {
    if (action.target != "Enter" && action.target != "Escape") failAt(action, "unknown key");
    if (CommandButton* button = findButton(form, action.target == "Enter")) button->click();
    return;
  }
  Control& control = find(form, action);
  const auto wrongKind = [&] { failAt(action, action.target + " cannot take '" + verb + "'"); };
  switch (control.kind()) {
    case ControlKind::CommandButton:
      if (verb != "click") wrongKind();
      static_cast<CommandButton&>(control).click();
      return;
    case ControlKind::Label:
      if (verb != "click") wrongKind();
      static_cast<Label&>(control).click();
      return;
    case ControlKind::OptionButton:
      if (verb != "click") wrongKind();
      static_cast<OptionButton&>(control).click();
      return;
    case ControlKind::CheckBox: {
      auto& box = static_cast<CheckBox&>(control);
      if (verb == "check")
        box.setValue(1);
      else if (verb == "uncheck")
        box.setValue(0);
      else if (verb == "click")
        box.setValue(box.value() ? 0 : 1);
      else
        wrongKind();
      return;
    }
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(control);
      if (verb != "type" || box.readOnly) wrongKind();
      box.setText(action.argument);
      return;
    }
    case ControlKind::ListBox: {
      auto& list = static_cast<ListBox&>(control);
      if (verb != "pick") wrongKind();
      const int index = scriptRow(action.argument, list.items());
      if (index < 0) failAt(action, "no row " + action.argument);
      list.click(index);
      return;
    }
    case ControlKind::DriveList:
      if (verb != "drive") wrongKind();
      try {
        static_cast<DriveList&>(control).setDrive(action.argument);
      } catch (const Error& e) {
        failAt(action, e.what());
      }
      return;
    case ControlKind::FolderList:
      if (verb != "folder") wrongKind();
      try {
        static_cast<FolderList&>(control).setPath(action.argument);
      } catch (const Error& e) {
        failAt(action, e.what());
      }
      return;
    default:
      wrongKind();
  }
}

}  // namespace vlq::forms
