#include "targeting/window_finder_steps.h"

#include "platform/cp932.h"

namespace quillon::targeting {

void registerWindowFinderSteps(ops::ExecutorRegistry& registry, WindowFinder& finder) {
  registry.add(cp932::sj("閉じる"), [&finder](ops::StepContext& context) {
    finder.closeWindows(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
  registry.add(cp932::sj("ｱｸﾃｨﾌﾞ"), [&finder](ops::StepContext& context) {
    finder.activateWindows(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
}

}  // namespace quillon::targeting
