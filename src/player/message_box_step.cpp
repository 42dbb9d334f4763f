#include "player/message_box_step.h"

#include <chrono>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "player/player.h"

namespace quillon::player {
namespace {

using Buttons = platform::MessageBoxRequest::Buttons;

// A field the dialog left at its default.
bool unset(const model::TArrStr& fields, std::size_t index) {
  static const std::string notGiven = cp932::sj("指定なし");
  return index >= fields.size() || fields[index].empty() || fields[index] == notGiven;
}

std::optional<int> numberField(const model::TArrStr& fields, std::size_t index) {
  if (unset(fields, index)) return std::nullopt;
  return model::parseDecimal(fields[index]);
}

}  // namespace

MessageBoxStep readMessageBoxStep(std::string_view parameter, model::FieldExpander* expander,
                                  std::string_view defaultCaption) {
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, expander);
  const model::TArrStr& fields = split.Fields();
  MessageBoxStep step;
  step.request.text = fields[0];
  if (fields.size() > 1) {
    if (fields[1] == "1") step.abortAction = AbortAction::EndList;
    if (fields[1] == "2") step.abortAction = AbortAction::StopAndClose;
  }
  step.seconds = numberField(fields, 2).value_or(0);
  step.request.left = numberField(fields, 3);
  step.request.top = numberField(fields, 4);
  step.request.buttons = Buttons::OkAbort;
  if (fields.size() > 5 && fields[5] == "1") step.request.buttons = Buttons::Ok;
  if (fields.size() > 5 && fields[5] == "2") step.request.buttons = Buttons::Abort;
  step.request.caption = unset(fields, 6) ? std::string(defaultCaption) : fields[6];
  if (!unset(fields, 7)) step.request.boxColour = fields[7];
  if (!unset(fields, 8)) step.request.textColour = fields[8];
  return step;
}

std::string defaultMessageBoxCaption(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return cp932::fromUtf8(name);
}

MessageBoxOutcome outcomeOf(platform::MessageBoxAnswer answer, AbortAction abortAction) {
  if (answer != platform::MessageBoxAnswer::Abort) return MessageBoxOutcome::Continue;
  switch (abortAction) {
    case AbortAction::EndList:
      return MessageBoxOutcome::StartEndList;
    case AbortAction::StopAndClose:
      return MessageBoxOutcome::StopAndClose;
    case AbortAction::Stop:
      break;
  }
  return MessageBoxOutcome::Stop;
}

// ---- The player's side ----

bool Player::runMessageBoxStep() {
  const std::uint64_t epoch = epoch_;
  const MessageBoxStep step = readMessageBoxStep(current_.parameter, &deps_.substituter,
                                                 defaultMessageBoxCaption(document().path));
  PlayerView& view = deps_.view;
  view.bringMainWindowToFront();
  holdForDialog();
  if (step.seconds > 2) boxTimer_->start(std::chrono::seconds(step.seconds));
  const platform::MessageBoxAnswer answer = deps_.prompter.messageBox(step.request);
  boxTimer_->stop();
  view.setStartStopHotKeyEnabled(true);
  dialog_ = false;
  // Stopped or restarted while the box was open: the tick is over.
  if (epoch != epoch_) return false;

  switch (outcomeOf(answer, step.abortAction)) {
    case MessageBoxOutcome::Continue:
      release(ReleaseBy::Dialog);
      return true;
    case MessageBoxOutcome::StartEndList:
      release(ReleaseBy::Dialog);
      stepPlay_ = false;
      listTimers_[kBegin]->stop();
      listTimers_[kTest]->stop();
      startEndList(100);
      return false;
    case MessageBoxOutcome::StopAndClose:
      stop();
      view.closeMainWindow();
      return false;
    case MessageBoxOutcome::Stop:
      break;
  }
  stop();
  return false;
}

}  // namespace quillon::player
