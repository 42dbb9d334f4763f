#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "ops/mouse_executor.h"
#include "ops/text_paste.h"
#include "player/step_executors.h"

namespace quillon::ops {

// The executors of the step kinds, by kind tag. The mouse executor takes every
// tag that is no kind of its own (the mouse actions and unknown tags), plus
// "相　対" and "MWheel"; "文字列" is the text paste step. Other kinds run the
// handler registered for them; a kind without one does nothing yet.
class ExecutorRegistry : public player::StepExecutors {
 public:
  using Handler = std::function<player::StepOutcome(player::StepContext&)>;

  ExecutorRegistry(MouseExecutor& mouse, TextPaste& textPaste,
                   model::FieldExpander* expander = nullptr);

  // Gives `kindTag` (6 CP932 bytes) its executor, replacing any earlier one,
  // the built-in ones included.
  void add(std::string_view kindTag, Handler handler);
  // Something to release at Stop and Finish (spreadsheets, the browser).
  void addReleaseAtEndOfPlay(std::function<void()> release);

  player::StepOutcome execute(std::string_view kindTag, player::StepContext& context) override;
  // Lets go of held drags and modifiers, then runs the registered releases.
  void releaseAtEndOfPlay() override;

 private:
  MouseExecutor& mouse_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<std::function<void()>> releases_;
};

}  // namespace quillon::ops
