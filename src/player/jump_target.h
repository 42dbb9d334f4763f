#pragma once
// Where a jump parameter leads, decided without touching the player.
#include <array>
#include <optional>
#include <vector>

#include "model/field_splitter.h"
#include "player/flow_control.h"

namespace quillon::player {

// What the jump needs to know of the running macro.
struct JumpSituation {
  int currentPass = 0;  // 0-based
  int repeatCount = 1;
  std::array<int, 3> listLengths{};  // Begin, Repeat, End
  const std::vector<Label>* labels = nullptr;
};

struct JumpTarget {
  enum class Kind {
    EndOfFile,  // "ﾌｧｲﾙ終了": return to the caller or finish
    Stop,       // "停止", or a target that does not exist
    Line,
  };
  Kind kind = Kind::Stop;
  int list = 0;  // 1-3
  int line = 0;  // 1-based
  // 1-based pass to play the Repeat list in; only for list 2.
  std::optional<int> pass;

  bool operator==(const JumpTarget&) const = default;
};

// `fields` are the jump parameter's fields, already split and expanded.
JumpTarget resolveJump(const model::TArrStr& fields, const JumpSituation& situation);

}  // namespace quillon::player
