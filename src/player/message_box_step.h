#pragma once
// The "MsgBox" step: its parameter fields and what its answer makes the
// player do. The player shows the box itself (Player::runMessageBoxStep).
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "platform/prompter.h"

namespace quillon::player {

// What the abort button ("中止") does.
enum class AbortAction {
  Stop,          // "0" and anything unknown: stop playing
  EndList,       // "1": go on with the End list
  StopAndClose,  // "2": stop and close the program
};

struct MessageBoxStep {
  platform::MessageBoxRequest request;
  AbortAction abortAction = AbortAction::Stop;
  int seconds = 0;  // above 2 the box closes itself after that many seconds
};

// Reads the nine comma-separated fields (message, abort action, seconds, left,
// top, buttons, caption, box colour, text colour), each fully expanded. A
// missing field or "指定なし" takes the default: centred box, OK and abort,
// `defaultCaption`, the system colours. CP932.
MessageBoxStep readMessageBoxStep(std::string_view parameter, model::FieldExpander* expander,
                                  std::string_view defaultCaption);

// The caption a box gets without one: the macro's file name without folder
// and extension, CP932; empty for an untitled macro. `path` is native UTF-8.
std::string defaultMessageBoxCaption(std::string_view path);

enum class MessageBoxOutcome { Continue, StartEndList, StopAndClose, Stop };

// OK, or the box closed any other way, lets the step go on; abort does what
// the step asks.
MessageBoxOutcome outcomeOf(platform::MessageBoxAnswer answer, AbortAction abortAction);

}  // namespace quillon::player
