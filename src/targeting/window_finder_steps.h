#pragma once
#include "ops/executor_registry.h"
#include "targeting/window_finder.h"

namespace quillon::targeting {

// "閉じる" and "ｱｸﾃｨﾌﾞ": close or activate the windows the parameter names.
void registerWindowFinderSteps(ops::ExecutorRegistry& registry, WindowFinder& finder);

}  // namespace quillon::targeting
