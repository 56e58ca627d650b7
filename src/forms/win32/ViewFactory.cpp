/*
 * Chooses the view class that presents a control, by the control's kind and, for a text box, by
 * its flags too. The result is only constructed here; a TextBoxView, for one, makes its window
 * later, in create. The caller owns the view, which holds references to its arguments, so these
 * must outlive it.
 */
#include <stdexcept>

#include "forms/Controls.h"
#include "forms/DriveFolderLists.h"
#include "forms/win32/ButtonViews.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/FrameView.h"
#include "forms/win32/ImageView.h"
#include "forms/win32/LabelView.h"
#include "forms/win32/ListViews.h"
#include "forms/win32/ReadOnlyTextView.h"
#include "forms/win32/TextBoxView.h"

namespace vlq::forms::win32 {

std::unique_ptr<ControlView> makeView(HostContext& context, Control& control,
                                      ContainerView& container) {
  // Each static_cast is unchecked and relies on kind() matching the object's real class. A new
  // kind needs a case here with the right cast.
  switch (control.kind()) {
    case ControlKind::Label:
      return std::make_unique<LabelView>(context, static_cast<Label&>(control), container);
    case ControlKind::TextBox: {
      auto& box = static_cast<TextBox&>(control);
      // Text that wraps and that the user does not edit: drawn by the host.
      if (box.multiLine && box.readOnly &&
          (box.scrollBars == ScrollBars::None || box.scrollBars == ScrollBars::Vertical))
        return std::make_unique<ReadOnlyTextView>(context, box, container);
      return std::make_unique<TextBoxView>(context, box, container);
    }
    case ControlKind::ListBox:
      return std::make_unique<ListBoxView>(context, static_cast<ListBox&>(control), container);
    case ControlKind::OptionButton:
      return std::make_unique<OptionButtonView>(context, static_cast<OptionButton&>(control),
                                                container);
    case ControlKind::CheckBox:
      return std::make_unique<CheckBoxView>(context, static_cast<CheckBox&>(control), container);
    case ControlKind::CommandButton:
      return std::make_unique<CommandButtonView>(context, static_cast<CommandButton&>(control),
                                                 container);
    case ControlKind::Frame:
      return std::make_unique<FrameView>(context, static_cast<Frame&>(control), container);
    case ControlKind::DriveList:
      return std::make_unique<DriveListView>(context, static_cast<DriveList&>(control), container);
    case ControlKind::FolderList:
      return std::make_unique<FolderListView>(context, static_cast<FolderList&>(control),
                                              container);
    case ControlKind::Image:
      return std::make_unique<ImageView>(context, static_cast<Image&>(control), container);
  }
  // Reached only when no case matches; without a default label the compiler can warn of a kind
  // left out above.
  throw std::logic_error("a control of an unknown kind");
}

}  // namespace vlq::forms::win32
