#pragma once
// Gives the capture step its executor. Inline, so that the recognition
// library itself does not depend on the executor registry's.
#include "ops/executor_registry.h"
#include "platform/cp932.h"
#include "recognition/capture.h"

namespace quillon::recognition {

// `step` must outlive the registry's use of it.
inline void registerCaptureStep(ops::ExecutorRegistry& registry, CaptureStep& step) {
  registry.add(cp932::sj("ｷｬﾌﾟﾁｬ"), [&step](ops::StepContext& context) {
    step.execute(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
}

}  // namespace quillon::recognition
