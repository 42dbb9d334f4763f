#pragma once
// What the recognisers (image recognition, colour search) do once they have
// looked: a mouse action at a point, a jump by their jump rule, or nothing;
// and the small field rules they share. Texts are CP932.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ops/step_executors.h"

namespace quillon::recognition {

// A label's place: list 1-3 and 1-based line.
struct LabelPlace {
  int list = 0;
  int line = 0;
};

// What the jump rule reads of the running macro.
struct JumpTable {
  // The label of that name; empty or nullopt: none.
  std::function<std::optional<LabelPlace>(std::string_view name)> findLabel;
  // Number of lines in list 1-3.
  std::function<int(int list)> listLength;
};

// The jump rule of the recognisers, for list field `list` and line field
// `line`. A list field equal to `labelMarker` ("4" for the image step,
// "ﾗﾍﾞﾙ指定" for the colour search) looks the line field up as a label and
// jumps there; an unknown label is passed on as it is, and the jump stops
// playing. Otherwise the list field is read as an integer (0 when it is not
// one): above 3 no jump is made, and for 1-3 none when the line field read as
// an integer is beyond that list's end. A jump sets the player's jump-taken
// flag. Returns whether a jump was made.
bool jumpByRule(std::string_view list, std::string_view line, std::string_view labelMarker,
                const JumpTable& table, ops::PlayerServices& player);

// A decimal integer as the model reads one; `otherwise` for any other text.
int integerOr(std::string_view text, int otherwise);

// Half a size rounded to the nearest integer, a half to the even one (5 gives
// 2, 7 gives 4).
int halfRoundedToEven(int size);

}  // namespace quillon::recognition
