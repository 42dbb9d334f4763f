#include "ops/executor_registry.h"

#include <string>
#include <utility>

#include "model/kind_table.h"
#include "ops/text_paste_step.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

// The mouse executor's kinds: its own ("相　対", "MWheel") and every tag that
// names no kind at all, the mouse actions among them.
bool goesToMouse(const model::KindInfo* kind) {
  return !kind || kind->executor == model::Executor::Mouse;
}

}  // namespace

std::string notSupportedMessage(std::string_view kindTag) {
  static const std::string before = cp932::sj("機能'");
  static const std::string after = cp932::sj("'は未対応です");
  std::string message = before;
  message.append(kindTag).append(after);
  return message;
}

ExecutorRegistry::ExecutorRegistry(MouseExecutor& mouse, TextPaste& textPaste,
                                   model::FieldExpander* expander)
    : mouse_(mouse) {
  add(cp932::sj("文字列"), [&textPaste, expander](StepContext& context) {
    runTextPasteStep(textPaste, context.step.parameter, expander);
    return StepOutcome::Continue;
  });
}

void ExecutorRegistry::add(std::string_view kindTag, Handler handler) {
  handlers_.insert_or_assign(std::string(kindTag), std::move(handler));
}

void ExecutorRegistry::addReleaseAtEndOfPlay(std::function<void()> release) {
  releases_.push_back(std::move(release));
}

StepOutcome ExecutorRegistry::execute(std::string_view kindTag, StepContext& context) {
  if (!context.toMouseExecutor) {
    if (const auto it = handlers_.find(kindTag); it != handlers_.end()) return it->second(context);
    const model::KindInfo* kind = model::findKind(kindTag);
    if (!goesToMouse(kind)) {
      if (kind->executor == model::Executor::NotBuilt) {
        context.player.writeLog(notSupportedMessage(kindTag));
      }
      return StepOutcome::Continue;
    }
  }
  mouse_.runStep(kindTag, context.step);
  return StepOutcome::Continue;
}

void ExecutorRegistry::releaseAtEndOfPlay() {
  mouse_.releaseHeld();
  for (const auto& release : releases_) release();
}

}  // namespace quillon::ops
