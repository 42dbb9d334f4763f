#include "ops/mouse_actions.h"

#include <string>
#include <unordered_map>

#include "platform/cp932.h"

namespace quillon::ops {
namespace {

using S = MouseSequence;
using B = ButtonRole;
using M = Modifier;

const std::unordered_map<std::string, MouseAction>& actions() {
  static const auto table = [] {
    struct Row {
      const char* tag;
      MouseAction action;
    };
    static const Row kRows[] = {
        {"左ｸﾘｯｸ", {S::Click, B::Primary, M::None}},
        {"右ｸﾘｯｸ", {S::Click, B::Secondary, M::None}},
        {"Ｗｸﾘｯｸ", {S::DoubleClick, B::Primary, M::None}},
        {"RWｸﾘｯｸ", {S::DoubleClick, B::Secondary, M::None}},
        {"ﾄﾞﾗｯｸﾞ", {S::DownOnly, B::Primary, M::None}},
        {"ﾄﾞﾛｯﾌﾟ", {S::UpOnly, B::Primary, M::None}},
        {"右Drag", {S::DownOnly, B::Secondary, M::None}},
        {"右Drop", {S::UpOnly, B::Secondary, M::None}},
        {"ﾉﾝｸﾘｯｸ", {S::PointerOnly, B::None, M::None}},
        {"S+ｸﾘｯｸ", {S::ModifierClick, B::Primary, M::Shift}},
        {"S+Drag", {S::ModifierDown, B::Primary, M::Shift}},
        {"S+Drop", {S::ModifierUp, B::Primary, M::Shift}},
        {"S+ﾉﾝｸﾘ", {S::ModifierPointer, B::None, M::Shift}},
        {"C+ｸﾘｯｸ", {S::ModifierClick, B::Primary, M::Control}},
        {"C+Drag", {S::ModifierDown, B::Primary, M::Control}},
        {"C+Drop", {S::ModifierUp, B::Primary, M::Control}},
        {"C+ﾉﾝｸﾘ", {S::ModifierPointer, B::None, M::Control}},
        {"中ｸﾘｯｸ", {S::Click, B::Middle, M::None}},
        {"MWｸﾘｯｸ", {S::DoubleClick, B::Middle, M::None}},
        {"中Drag", {S::DownOnly, B::Middle, M::None}},
        {"中Drop", {S::UpOnly, B::Middle, M::None}},
        {"戻ｸﾘｯｸ", {S::Click, B::Back, M::None}},
        {"進ｸﾘｯｸ", {S::Click, B::Forward, M::None}},
    };
    std::unordered_map<std::string, MouseAction> map;
    for (const Row& row : kRows) map.emplace(cp932::sj(row.tag), row.action);
    return map;
  }();
  return table;
}

}  // namespace

std::optional<MouseAction> findMouseAction(std::string_view tag) {
  const auto& table = actions();
  const auto it = table.find(std::string(tag));
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::string_view relativeMoveTag() {
  static const std::string tag = cp932::sj("相　対");
  return tag;
}

std::string_view wheelTag() {
  static const std::string tag = cp932::sj("MWheel");
  return tag;
}

}  // namespace quillon::ops
