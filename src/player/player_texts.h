#pragma once
// The player's own texts, CP932, converted once.
#include <string>
#include <string_view>

#include "model/operation_line.h"

namespace quillon::player::texts {

const std::string& appSuffix();     // " - Quillon Tessaly"
const std::string& percentDone();   // "%完了"
const std::string& passSuffix();    // "回目"
const std::string& untitled();      // "無題"
const std::string& startedZero();   // "0%完了 - Quillon Tessaly"
const std::string& completed();     // "100%完了 - Quillon Tessaly"
const std::string& programName();   // "Quillon Tessaly", caption of the player's warnings
const std::string& enterKeyText();  // "{ENTER!}"

// "機能'" tag "'を実行".
std::string executed(std::string_view kindTag);
// "条件判断'" description "'を開始" with "[" point "]" when there is one.
std::string conditionStarted(std::string_view description, std::string_view measuringPoint);
// "'%s' は整数ではありません".
std::string notAnInteger(std::string_view text);
// "1.最初の処理", "2.繰り返し処理", "3.最後の処理".
const std::string& listTitle(model::ListKind list);
// Names a line whose delay, X or Y is not a number, for the box and the log.
std::string lineNotANumber(model::ListKind list, int line, std::string_view column);
const std::string& playStopped();  // "再生を中止しました。"

// Captions of the elapsed-time display.
const std::string& secondsUnit();  // "(秒) - "
const std::string& tenthsUnit();   // "(/10秒) - "

}  // namespace quillon::player::texts
