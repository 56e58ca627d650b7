#pragma once
// Value types of the forms toolkit: places and sizes in twips, fonts, colours, message boxes.

#include <cstdint>
#include <string>

namespace vlq::forms {

// A place and size in twips (1440 to the inch).
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct Font {
  std::string name = "Arial";
  double size = 9;  // points
  bool bold = false;
};

struct Color {
  uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

constexpr Color rgb(int r, int g, int b) {
  return Color{static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}
inline constexpr Color kWhite = rgb(255, 255, 255);
inline constexpr Color kBlack = rgb(0, 0, 0);
inline constexpr Color kGrey = rgb(192, 192, 192);

enum class Alignment { Left, Right, Center };
enum class ScrollBars { None, Horizontal, Vertical, Both };
enum class BorderStyle { None, FixedSingle, Sizable, FixedDialog };
enum class WindowState { Normal, Minimized, Maximized };
enum class StartPosition { Manual, CenterOwner, CenterScreen };

// Message box styles, as the platform's message box takes them, and its answers.
namespace msgbox {
constexpr int Ok = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Information = 64;

constexpr int AnswerOk = 1;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
}  // namespace msgbox

}  // namespace vlq::forms
