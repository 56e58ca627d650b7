#pragma once
// The base of every form: its window properties, its controls, its lifecycle (load, show modal or
// not, hide, unload) and the persistent drawing on its surface.

#include <functional>
#include <string>
#include <vector>

#include "forms/Container.h"
#include "forms/Types.h"

namespace vlq::forms {

class Application;

// A filled rectangle drawn on a form's surface, in pixels of its inner area, corners included.
struct DrawnRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  Color color;
};

class Form : public Container {
 public:
  Form(Application& app, std::string name);
  ~Form() override;

  const std::string& name() const { return name_; }
  Application& app() const { return app_; }
  Form& owningForm() override { return *this; }

  const std::string& caption() const { return caption_; }
  void setCaption(std::string caption);

  // Design properties.
  Rect bounds;  // twips; left and top count only with StartPosition::Manual
  Font font;
  Color backColor = kGrey;
  BorderStyle borderStyle = BorderStyle::Sizable;
  bool controlBox = true;
  bool minButton = true;
  bool maxButton = true;
  bool showInTaskbar = true;
  bool movable = true;
  bool hasIcon = false;
  StartPosition startPosition = StartPosition::Manual;
  WindowState windowState = WindowState::Normal;

  // Lifecycle. load() raises Load once; show() and showModal() load first when needed.
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }
  bool modal() const { return modal_; }
  void load();
  void show();
  void showModal();
  void hide();
  void unload();

  std::function<void()> onLoad;
  std::function<void()> onResize;

  // The host reports the inner size in pixels, then Resize is raised.
  void resized(int widthPixels, int heightPixels);
  int innerWidthPixels() const { return innerWidth_; }
  int innerHeightPixels() const { return innerHeight_; }

  // Drawing. The scale starts in pixels; setScaleHeight makes vertical positions count in
  // 1/height of the inner height. fillRect paints a filled box, corners included; what is painted
  // stays (the host repaints it by itself) until clearDrawing.
  void setScaleHeight(double units);
  void fillRect(double x1, double y1, double x2, double y2, Color color);
  void clearDrawing();
  const std::vector<DrawnRect>& drawing() const { return drawing_; }

 private:
  friend class Control;
  void controlChanged(Control& control);

  Application& app_;
  std::string name_;
  std::string caption_;
  bool loaded_ = false;
  bool visible_ = false;
  bool modal_ = false;
  int innerWidth_ = 0;
  int innerHeight_ = 0;
  double scaleHeight_ = 0;  // 0: pixels
  std::vector<DrawnRect> drawing_;
};

}  // namespace vlq::forms
