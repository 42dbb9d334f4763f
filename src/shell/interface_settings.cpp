#include "shell/interface_settings.h"

#include <algorithm>

#include "model/field_splitter.h"
#include "ops/cp932_match.h"
#include "platform/cp932.h"

namespace quillon::shell {
namespace {

std::vector<std::string> rawItems(std::string_view list) {
  const model::TDiv items(list, ',', model::TDiv::kRaw);
  std::vector<std::string> out;
  for (const std::string& item : items.Fields()) {
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

}  // namespace

bool InterfaceSettings::hidesMenuEntry(std::string_view caption) const {
  return std::ranges::any_of(hiddenMenuItems, [&](const std::string& item) {
    return ops::cp932_match::occurs(caption, item);
  });
}

bool InterfaceSettings::hidesChangeUser(std::string_view dialogName) const {
  return std::ranges::find(changeUserHiddenIn, dialogName) != changeUserHiddenIn.end();
}

InterfaceSettings interfaceSettingsFrom(std::string_view hideMenuItems,
                                        std::string_view hideChangeUserItems) {
  return {rawItems(hideMenuItems), rawItems(hideChangeUserItems)};
}

const std::string& launchDialogName() {
  static const std::string name = cp932::sj("ｱﾌﾟﾘｹｰｼｮﾝの起動");
  return name;
}

const std::string& uninstallDialogName() {
  static const std::string name = cp932::sj("ﾌﾟﾛｸﾞﾗﾑの追加と削除");
  return name;
}

}  // namespace quillon::shell
