#pragma once
#include <string_view>

namespace quillon::targeting {

// Whether a visible, enabled button with a caption is shown, optionally in one
// window (button spec: the caption alone, or "ﾀｲﾄﾙ"/"ｸﾗｽ"/"ﾀｲﾄﾙ&ｸﾗｽ", the
// window text and the caption). The controls backend implements it.
class ButtonTest {
 public:
  virtual ~ButtonTest() = default;
  virtual bool buttonShown(std::string_view buttonTarget) = 0;
};

}  // namespace quillon::targeting
