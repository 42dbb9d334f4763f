#pragma once
// Colour search ("ｶﾗｰｻｰﾁ") and colour get ("色取得"). A colour is written as
// its colour text: six upper-case hexadecimal digits, red, green, blue.
//
// Colour search parameter, split at commas, each field fully expanded (more
// than 5 fields needed, at most 12 used):
//   0-3 left, top, right, bottom (inclusive); "!n" is the pointer's X (left),
//       the pointer's Y (top), the left (right) or the top (bottom) plus n;
//   4 the colour text (any case); 5 when found: "何もしない", "指定行にｼﾞｬﾝﾌﾟ"
//   with 6 (list, "ﾗﾍﾞﾙ指定" for a label) and 7 (line or label), or a mouse
//   action at the pixel; 8-10 the same when not found, acting only when 10 is
//   not empty; 11 which match: n-th in reading order (1 when not an integer),
//   0 a random one.
// Colour get parameter: X, Y ("9999" both: the pointer) and the destination,
// "!CLIP!" or a variable name.
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "ops/executor_registry.h"
#include "ops/step_executors.h"
#include "ops/variable_table.h"
#include "platform/clipboard.h"
#include "platform/screen.h"
#include "recognition/image_step_actions.h"

namespace quillon::recognition {

struct ColourStepServices {
  platform::Screen& screen;
  platform::Clipboard& clipboard;
  ops::VariableTable& variables;
  model::FieldExpander* expander = nullptr;
  // Performs a mouse action (its name, CP932) at a screen point.
  std::function<void(std::string_view action, int x, int y)> mouseAction = {};
  JumpTable jumps = {};
  // A uniform integer in [0, count); empty: a generator seeded once.
  std::function<int(int count)> randomIndex = {};
};

// "RRGGBB" of a pixel; "FFFFFFFF" (no colour text) for a pixel off the screen.
std::string colourTextOf(const std::optional<platform::Rgb>& pixel);

// The colour search's rectangle and what it looks for, resolved.
struct ColourQuery {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  std::optional<platform::Rgb> colour;           // none: a text that is no colour text
  int match = 1;                                 // n-th, 0 random
};

// The pixel a query finds in `image` (whose top-left is the screen's), in
// reading order; nullopt when there is none.
std::optional<platform::Point> findColour(const platform::Image& image, const ColourQuery& query,
                                          const std::function<int(int count)>& randomIndex);

class ColourSteps {
 public:
  explicit ColourSteps(ColourStepServices services);

  // A "ｶﾗｰｻｰﾁ" step; `context.step.x`, `y` are where a not-found mouse
  // action acts.
  void search(const ops::StepContext& context);
  // A "色取得" step.
  void get(std::string_view parameter);

 private:
  int randomIndex(int count);

  ColourStepServices s_;
  std::mt19937 generator_;
};

// Gives "ｶﾗｰｻｰﾁ" and "色取得" their executors; `steps` must outlive the
// registry's use.
void registerColourSteps(ops::ExecutorRegistry& registry, ColourSteps& steps);

}  // namespace quillon::recognition
