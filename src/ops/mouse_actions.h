#pragma once
// The mouse actions a kind tag can name, and what each one does with which
// button. The relative move and the wheel are steps of their own, not
// actions.
#include <optional>
#include <string_view>

namespace quillon::ops {

enum class MouseSequence {
  Click,
  DoubleClick,
  DownOnly,
  UpOnly,
  PointerOnly,
  ModifierClick,    // modifier down, click, modifier up
  ModifierDown,     // modifier down, then button down; both stay down
  ModifierUp,       // button up, then modifier up
  ModifierPointer,  // modifier down before the pointer moves; it stays down
};

// Primary is the left button, or the right one for a left-handed user;
// secondary is the other one. Middle and side buttons are never swapped.
enum class ButtonRole { None, Primary, Secondary, Middle, Back, Forward };

enum class Modifier { None, Shift, Control };

struct MouseAction {
  MouseSequence sequence;
  ButtonRole button;
  Modifier modifier;
};

// The action that a kind tag (6 CP932 bytes) names; nullopt for any other
// text, with which the pointer only moves.
std::optional<MouseAction> findMouseAction(std::string_view tag);

// "相　対": the pointer moves relative to where it is, then the action that the
// step's parameter names.
std::string_view relativeMoveTag();
// "MWheel": one wheel turn by the amount in the step's parameter.
std::string_view wheelTag();

}  // namespace quillon::ops
