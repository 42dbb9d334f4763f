#include "ops/executor_registry.h"

#include <utility>

#include "model/kind_tags.h"
#include "ops/text_paste_step.h"
#include "platform/cp932.h"

namespace quillon::ops {
namespace {

// The mouse executor's kinds: its own ("相　対", "MWheel") and every tag that
// names no kind at all, the mouse actions among them.
bool goesToMouse(std::string_view kindTag) {
  if (const model::KindInfo* kind = model::findInsertableKind(kindTag)) {
    return kind->family == model::ExecutorFamily::Mouse;
  }
  return !model::isKnownToPlayer(kindTag);
}

}  // namespace

ExecutorRegistry::ExecutorRegistry(MouseExecutor& mouse, TextPaste& textPaste,
                                   model::FieldExpander* expander)
    : mouse_(mouse) {
  add(cp932::sj("文字列"), [&textPaste, expander](player::StepContext& context) {
    runTextPasteStep(textPaste, context.step.parameter, expander);
    return player::StepOutcome::Continue;
  });
}

void ExecutorRegistry::add(std::string_view kindTag, Handler handler) {
  handlers_.insert_or_assign(std::string(kindTag), std::move(handler));
}

void ExecutorRegistry::addReleaseAtEndOfPlay(std::function<void()> release) {
  releases_.push_back(std::move(release));
}

player::StepOutcome ExecutorRegistry::execute(std::string_view kindTag,
                                              player::StepContext& context) {
  if (!context.toMouseExecutor) {
    if (const auto it = handlers_.find(kindTag); it != handlers_.end()) return it->second(context);
    if (!goesToMouse(kindTag)) return player::StepOutcome::Continue;
  }
  mouse_.runStep(kindTag, context.step);
  return player::StepOutcome::Continue;
}

void ExecutorRegistry::releaseAtEndOfPlay() {
  mouse_.releaseHeld();
  for (const auto& release : releases_) release();
}

}  // namespace quillon::ops
