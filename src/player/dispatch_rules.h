#pragma once
// Which way the player hands a step to its executor, by kind tag.
#include <string_view>

namespace quillon::player {

enum class DispatchRule {
  Link,           // "連携Ａ", "連携Ｂ", "連携Ｃ": flow control; the tick ends
  Jump,           // "ｼﾞｬﾝﾌﾟ": flow control; the tick ends
  Nothing,        // labels, remote, "複合化": no action
  KeyOnly,        // "ｷｰOnly": no action; its parameter is key text
  MessageBox,     // "MsgBox": the player's own box
  WithParameter,  // executed only when the parameter is not empty
  Volume,         // "音　量": only an integer 0-20
  Recogniser,     // colour search, image recognition: may have jumped
  DataColumn,     // "CSV   ", "Column": pass-dependent; elsewhere the mouse executor
  PassValue,      // "連　番", "変　数": pass-dependent; elsewhere nothing
  Executor,       // its executor, always
  Mouse,          // every other tag, "相　対" included
};

DispatchRule dispatchRuleOf(std::string_view kindTag);

// The parameter of this kind is typed as key text after the step: "ｷｰOnly"
// and every tag the player does not know as a kind (the mouse actions).
bool parameterIsKeyText(std::string_view kindTag);

// True for an integer 0-20 written in decimal digits.
bool isVolumeLevel(std::string_view parameter);

}  // namespace quillon::player
