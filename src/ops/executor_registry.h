#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "ops/mouse_executor.h"
#include "ops/step_executors.h"
#include "ops/text_paste.h"

namespace quillon::ops {

// "機能'" tag "'は未対応です": the run-log line of a kind this program cannot
// play (not built yet, or nothing on this desktop to play it with).
std::string notSupportedMessage(std::string_view kindTag);

// The executors of the step kinds, by kind tag. The mouse executor takes every
// tag that is no kind at all (the mouse actions and unknown tags) and the
// kinds the kind table gives it; "文字列" is the text paste step. Other kinds
// run the handler registered for them. A kind without one does nothing; one
// the table lists as not built also says so in the run log.
class ExecutorRegistry : public StepExecutors {
 public:
  using Handler = std::function<StepOutcome(StepContext&)>;

  ExecutorRegistry(MouseExecutor& mouse, TextPaste& textPaste,
                   model::FieldExpander* expander = nullptr);

  // Gives `kindTag` (6 CP932 bytes) its executor, replacing any earlier one,
  // the built-in ones included.
  void add(std::string_view kindTag, Handler handler);
  // True when `kindTag` has a handler of its own (not the mouse executor).
  bool hasHandler(std::string_view kindTag) const { return handlers_.contains(kindTag); }
  // Something to release at Stop and Finish (spreadsheets, the browser).
  void addReleaseAtEndOfPlay(std::function<void()> release);

  StepOutcome execute(std::string_view kindTag, StepContext& context) override;
  // Lets go of held drags and modifiers, then runs the registered releases.
  void releaseAtEndOfPlay() override;

 private:
  MouseExecutor& mouse_;
  std::map<std::string, Handler, std::less<>> handlers_;
  std::vector<std::function<void()>> releases_;
};

}  // namespace quillon::ops
