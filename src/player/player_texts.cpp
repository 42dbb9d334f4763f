#include "player/player_texts.h"

#include "platform/cp932.h"

namespace quillon::player::texts {
const std::string& appSuffix() {
  static const std::string text = cp932::sj(" - Quillon Tessaly");
  return text;
}

const std::string& percentDone() {
  static const std::string text = cp932::sj("%完了");
  return text;
}

const std::string& passSuffix() {
  static const std::string text = cp932::sj("回目");
  return text;
}

const std::string& untitled() {
  static const std::string text = cp932::sj("無題");
  return text;
}

const std::string& startedZero() {
  static const std::string text = cp932::sj("0%完了 - Quillon Tessaly");
  return text;
}

const std::string& completed() {
  static const std::string text = cp932::sj("100%完了 - Quillon Tessaly");
  return text;
}

const std::string& programName() {
  static const std::string text = cp932::sj("Quillon Tessaly");
  return text;
}

const std::string& enterKeyText() {
  static const std::string text = cp932::sj("{ENTER!}");
  return text;
}

const std::string& playStopped() {
  static const std::string text = cp932::sj("再生を中止しました。");
  return text;
}

const std::string& secondsUnit() {
  static const std::string text = cp932::sj("(秒) - ");
  return text;
}

const std::string& tenthsUnit() {
  static const std::string text = cp932::sj("(/10秒) - ");
  return text;
}

std::string executed(std::string_view kindTag) {
  static const std::string head = cp932::sj("機能'");
  static const std::string tail = cp932::sj("'を実行");
  return head + std::string(kindTag) + tail;
}

std::string conditionStarted(std::string_view description, std::string_view measuringPoint) {
  static const std::string head = cp932::sj("条件判断'");
  static const std::string tail = cp932::sj("'を開始");
  std::string text = head + std::string(description) + tail;
  if (!measuringPoint.empty()) text += "[" + std::string(measuringPoint) + "]";
  return text;
}

std::string notAnInteger(std::string_view text) {
  static const std::string tail = cp932::sj("' は整数ではありません");
  return "'" + std::string(text) + tail;
}

const std::string& listTitle(model::ListKind list) {
  static const std::string titles[] = {cp932::sj("1.最初の処理"), cp932::sj("2.繰り返し処理"),
                                       cp932::sj("3.最後の処理")};
  return titles[static_cast<int>(list)];
}

std::string lineNotANumber(model::ListKind list, int line, std::string_view column) {
  static const std::string delay = cp932::sj("遅延時間");
  static const std::string x = cp932::sj("X座標");
  static const std::string y = cp932::sj("Y座標");
  static const std::string of = cp932::sj("の");
  static const std::string lineOf = cp932::sj("行目の");
  static const std::string notNumber = cp932::sj("が数値ではありません。");
  const std::string& name = column == "delay" ? delay : column == "X" ? x : y;
  return listTitle(list) + of + std::to_string(line) + lineOf + name + notNumber;
}

}  // namespace quillon::player::texts
