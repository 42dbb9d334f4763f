#include "targeting/window_adjust_step.h"

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "targeting/window_match.h"
#include "targeting/window_placement.h"

namespace quillon::targeting {
namespace {

// What a window's text message gives at most: 512 bytes with the final zero.
constexpr std::size_t kTextLimit = 511;

int numberOrZero(const std::string& field) {
  return model::parseDecimal(field).value_or(0);
}

bool contains(int left, int top, int width, int height, platform::Point p) {
  return p.x >= left && p.y >= top && p.x < left + width && p.y < top + height;
}

}  // namespace

void WindowAdjustStep::adjust(std::string_view parameter) {
  const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  if (div.Count() < 4) return;
  const model::TArrStr& f = div.Fields();
  std::optional<platform::WindowId> id;
  if (div.Count() > 4) {
    if (const auto found = findWindow(s_.windows.topLevelWindows(), f[4], std::nullopt)) {
      id = found->id;
    }
  } else {
    id = s_.windows.activeWindow();
  }
  if (!id || id == s_.own.main || id == s_.own.application) return;
  placeWindow(s_.windows, *id,
              {numberOrZero(f[0]), numberOrZero(f[1]), numberOrZero(f[2]), numberOrZero(f[3])});
}

std::string WindowAdjustStep::textAt(platform::Point point) {
  for (const platform::WindowInfo& w : s_.windows.topLevelWindows()) {
    if (!w.visible || w.minimized || !contains(w.left, w.top, w.width, w.height, point)) continue;
    // The deepest control there that has a text; the frame's title otherwise.
    std::string text = w.title;
    int depth = 0;
    if (s_.controls) {
      for (const platform::ControlInfo& c : s_.controls->controlsOf(w.id)) {
        if (c.visible && !c.text.empty() && c.depth > depth &&
            contains(c.left, c.top, c.width, c.height, point)) {
          text = c.text;
          depth = c.depth;
        }
      }
    }
    return std::string(cp932::truncateAtCharBoundary(text, kTextLimit));
  }
  return {};
}

void WindowAdjustStep::textUnderPointer(std::string_view destination) {
  const std::string text = textAt(s_.screen.pointerPosition());
  s_.sinks.deliver(ops::controlReadTarget(destination), text, destination);
}

void registerWindowAdjustSteps(ops::ExecutorRegistry& registry, WindowAdjustStep& step) {
  registry.add(cp932::sj("調　整"), [&step](ops::StepContext& context) {
    step.adjust(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
  registry.add(cp932::sj("吸出し"), [&step](ops::StepContext& context) {
    step.textUnderPointer(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
}

}  // namespace quillon::targeting
