#pragma once
// What the colour dialogs show and write, without widgets: `TfrmColorSerch`
// (a "ｶﾗｰｻｰﾁ" step) with its `TfrmColorTarget`, `TfrmColor` (the colour
// conditions "E" to "H") and `TfrmColorGet` (a "色取得" step). Texts are
// CP932.
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "recognition/image_search_form.h"

namespace quillon::recognition {

// "RRGGBB", upper case.
std::string colourText(const platform::Rgb& colour);
// The colour a text names; nullopt when it is not six hexadecimal digits.
std::optional<platform::Rgb> colourOf(std::string_view text);
// The swatch's caption colour: each channel inverted.
platform::Rgb inverse(const platform::Rgb& colour);

// The magnifier shows 40 x 40 pixels around the pointer four times larger;
// a click on it at (x, y) names this screen point, `last` being the point
// sampled before.
platform::Point magnifiedPoint(const platform::Point& last, int x, int y);
inline constexpr int kMagnifierSide = 40, kMagnification = 4;

// The jump of a colour search's group; the list box's index (3: a label).
struct ColourActionGroup {
  std::string action;  // a mouse action name, kJumpAction or kNothingAction
  int list = 0;
  int line = 1;
  std::string label;
};

inline constexpr int kMaxMatchNumber = 99999;

class ColourSearchForm {
 public:
  ColourSearchForm();
  // Fills the fields from a stored parameter of twelve or more fields.
  void load(std::string_view stored);

  std::string left, top, right, bottom;  // each a number, or "!" and a number
  std::string colour;                    // empty until one is chosen
  ColourActionGroup found, notFound;
  int matchNumber = 1;

  bool canConfirm() const { return !colour.empty(); }
  std::string compose() const;
  // Whether the rectangle is one of the live screen (no "!" offsets), so the
  // dialog can show it.
  std::optional<platform::Rect> fixedArea() const;
};

class ColourPickerForm {
 public:
  // A stored parameter: the colour alone, or colour, X and Y; for the
  // latter the dialog samples the point again (`samplePoint`).
  void load(std::string_view stored);
  std::optional<platform::Point> samplePoint;

  std::string colour = "FFFFFF";
  platform::Point point;
  bool withPoint = false;  // "座標も指定する(&P)"

  void sampled(const platform::Point& at, const platform::Rgb& pixel);
  std::string pointText() const;
  std::string compose() const;
};

class ColourGetForm {
 public:
  void load(std::string_view stored);

  int x = 0, y = 0;
  std::string destination;

  bool canConfirm() const { return !destination.empty(); }
  ComposedText compose() const;
};

}  // namespace quillon::recognition
