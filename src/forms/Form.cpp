/*
 * Keeps a form's state and tells the host about its changes, updating its own flags first so that
 * the host finds the new state. Showing a form loads it if needed; unloading drops the drawing but
 * keeps the caption, so the form can be loaded again. Changes made before loading are stored
 * without notice to the host.
 */
#include "forms/Form.h"

#include <cmath>

#include "forms/Application.h"
#include "forms/Control.h"

namespace vlq::forms {

Form::Form(Application& app, std::string name) : app_(app), name_(std::move(name)) {}

Form::~Form() = default;

void Form::setCaption(std::string caption) {
  if (caption_ == caption) return;
  caption_ = std::move(caption);
  if (loaded_) app_.host().formChanged(*this);
}

void Form::load() {
  if (loaded_) return;
  // Set before the calls below, so that a load() from within onLoad returns at once and changes
  // made there reach the host.
  loaded_ = true;
  app_.host().formLoaded(*this);
  if (onLoad) onLoad();
}

void Form::show() {
  load();
  if (visible_) return;
  visible_ = true;
  modal_ = false;
  app_.host().formShown(*this);
}

void Form::showModal() {
  load();
  visible_ = true;
  modal_ = true;
  app_.host().runModal(*this);
}

void Form::hide() {
  if (!visible_) return;
  visible_ = false;
  modal_ = false;
  app_.host().formHidden(*this);
}

void Form::unload() {
  if (!loaded_) return;
  visible_ = false;
  modal_ = false;
  loaded_ = false;
  drawing_.clear();
  app_.host().formUnloaded(*this);
}

void Form::resized(int widthPixels, int heightPixels) {
  innerWidth_ = widthPixels;
  innerHeight_ = heightPixels;
  if (onResize) onResize();
}

void Form::setScaleHeight(double units) {
  scaleHeight_ = units;
}

void Form::fillRect(double x1, double y1, double x2, double y2, Color color) {
  // Only vertical positions are scaled, by the inner height at the time of drawing: with a scale
  // of 100 and 400 pixels, 25 becomes 100. A later resize does not move stored rectangles.
  const double yScale = scaleHeight_ > 0 ? innerHeight_ / scaleHeight_ : 1.0;
  const auto px = [](double v) { return static_cast<int>(std::lround(v)); };
  DrawnRect r{px(std::min(x1, x2)), px(std::min(y1, y2) * yScale), px(std::max(x1, x2)),
              px(std::max(y1, y2) * yScale), color};
  drawing_.push_back(r);
  if (loaded_) app_.host().formChanged(*this);
}

void Form::clearDrawing() {
  drawing_.clear();
  if (loaded_) app_.host().formChanged(*this);
}

void Form::controlChanged(Control& control) {
  if (loaded_) app_.host().controlChanged(control);
}

}  // namespace vlq::forms
