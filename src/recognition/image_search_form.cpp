#include "recognition/image_search_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "recognition/image_step_actions.h"
#include "targeting/picker_texts.h"

namespace quillon::recognition {

const std::string kJumpAction = cp932::sj("指定行にｼﾞｬﾝﾌﾟ");
const std::string kNothingAction = cp932::sj("何もしない");

const std::vector<std::string>& imageMouseActions() {
  static const std::vector<std::string> actions = [] {
    std::vector<std::string> v;
    for (const char* name :
         {"左ｸﾘｯｸ", "右ｸﾘｯｸ", "Ｗｸﾘｯｸ", "RWｸﾘｯｸ", "ﾄﾞﾗｯｸﾞ", "ﾄﾞﾛｯﾌﾟ", "右Drag",
          "右Drop", "ﾉﾝｸﾘｯｸ", "S+ｸﾘｯｸ", "S+Drag", "S+Drop", "S+ﾉﾝｸﾘ", "C+ｸﾘｯｸ",
          "C+Drag", "C+Drop", "C+ﾉﾝｸﾘ", "中ｸﾘｯｸ", "MWｸﾘｯｸ", "中Drag", "中Drop"}) {
      v.push_back(cp932::sj(name));
    }
    return v;
  }();
  return actions;
}

const std::vector<std::string>& jumpListCaptions() {
  static const std::vector<std::string> lists = {cp932::sj("最初の処理"), cp932::sj("繰り返し処理"),
                                                 cp932::sj("最後の処理"), cp932::sj("ﾗﾍﾞﾙ指定")};
  return lists;
}

namespace {

using targeting::escapeCommas;
using targeting::unescapeCommas;

constexpr int kLabelList = 3;

int intOr(std::string_view text, int fallback) {
  return model::parseDecimal(text).value_or(fallback);
}

// The image step marks a label jump with list "4".
ImageActionGroup groupOf(const std::string& what, const std::string& list, const std::string& line,
                         bool mouseActions) {
  ImageActionGroup group;
  if (what == "J") {
    group.action = kJumpAction;
    const int number = intOr(list, 1);
    group.list = number >= 1 && number <= 4 ? number - 1 : 0;
    if (group.list == kLabelList) {
      group.label = unescapeCommas(line);
    } else {
      group.line = intOr(line, 1);
    }
  } else if (what == "N" || !mouseActions) {
    group.action = kNothingAction;
  } else {
    group.action = what;
    group.offsetX = intOr(list, 0);
    group.offsetY = intOr(line, 0);
  }
  return group;
}

std::string partOf(const ImageActionGroup& group) {
  if (group.action == kJumpAction) {
    if (group.list == kLabelList) return "J,4," + escapeCommas(group.label) + ",";
    return "J," +
           std::to_string(group.list == 1   ? 2
                          : group.list == 2 ? 3
                                            : 1) +
           "," + std::to_string(group.line) + ",";
  }
  if (group.action == kNothingAction || group.action.empty()) return "N,,,";
  return group.action + "," + std::to_string(group.offsetX) + "," + std::to_string(group.offsetY) +
         ",";
}

// ASCII letters folded, two-byte characters left alone (their second byte
// may be a letter).
std::string folded(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t n = cp932::charLength(out, i);
    if (n == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += n == 0 ? 1 : n;
  }
  return out;
}

// Every occurrence of `what` (case ignored) starting on a character
// boundary replaced by `with`; nullopt when there is none.
std::optional<std::string> replaceAll(std::string_view text, std::string_view what,
                                      std::string_view with) {
  if (what.empty()) return std::nullopt;
  const std::string f = folded(text);
  const std::string w = folded(what);
  std::string out;
  bool any = false;
  for (std::size_t i = 0; i < text.size();) {
    if (f.compare(i, w.size(), w) == 0) {
      out += with;
      i += w.size();
      any = true;
      continue;
    }
    const std::size_t n = std::max<std::size_t>(1, cp932::charLength(text, i));
    out += text.substr(i, n);
    i += n;
  }
  if (!any) return std::nullopt;
  return out;
}

}  // namespace

std::string messageNoWindow() {
  return cp932::sj("対象となるｳｨﾝﾄﾞｳを指定してください。");
}

std::string messageTooLong() {
  return cp932::sj("設定文字数をｵｰﾊﾞｰしました。\r\n\r\nﾊﾟｽ名かｳｨﾝﾄﾞｳﾀｲﾄﾙ名を短くしてください。");
}

std::string messageNoImageFolder(std::string_view folder) {
  return cp932::sj(
             "画像ﾌｧｲﾙの保管用ﾌｫﾙﾀﾞがありません。\r\n処理を中止します。\r\n\r\n現在の設定：") +
         std::string(folder);
}

ImageSearchForm::ImageSearchForm(bool condition) : condition_(condition) {}

void ImageSearchForm::load(std::string_view stored) {
  if (stored.empty()) return;
  const model::TDiv div(stored, ',', model::TDiv::kRaw);
  const model::TArrStr& f = div.Fields();
  const std::size_t expected = condition_ ? 5 : 11;
  if (f.size() != expected) return;
  path = unescapeCommas(f[0]);
  windowTarget = f[1] != "S";
  targetText = f[1] + "," + f[2];
  const std::string& methodField = condition_ ? f[3] : f[9];
  const std::string& levelField = condition_ ? f[4] : f[10];
  if (!condition_) {
    found = groupOf(f[3], f[4], f[5], true);
    notFound = groupOf(f[6], f[7], f[8], false);
  }
  const int m = intOr(methodField, 2);
  method = m >= 1 && m <= 3 ? m : 2;
  if (method == 3) level = std::clamp(intOr(levelField, kMaxLevel), 0, kMaxLevel);
}

std::string ImageSearchForm::composeWith(std::string_view shownPath) const {
  std::string text = escapeCommas(shownPath) + ",";
  if (windowTarget) {
    // Only the kind ends at the first comma; the rest is one field.
    const std::size_t comma = targetText.find(',');
    if (comma == std::string::npos) {
      text += targetText + ",,";
    } else {
      text += targetText.substr(0, comma + 1) + escapeCommas(targetText.substr(comma + 1)) + ",";
    }
  } else {
    text += "S,,";
  }
  if (!condition_) text += partOf(found) + partOf(notFound);
  if (method == 1) {
    text += "1,20";
  } else if (method == 3) {
    text += "3," + std::to_string(level);
  } else {
    text += "2,20";
  }
  return text;
}

ComposedText ImageSearchForm::compose() const {
  if (windowTarget && targetText.empty()) return {std::nullopt, messageNoWindow()};
  std::string text = composeWith(path);
  if (text.size() > kMaxParameterBytes) return {std::nullopt, messageTooLong()};
  return {std::move(text), {}};
}

ComposedText ImageSearchForm::composeForTest(
    const std::function<std::string(std::string_view)>& expandPath) const {
  if (windowTarget && targetText.empty()) return {std::nullopt, messageNoWindow()};
  return {composeWith(expandPath ? expandPath(path) : path), {}};
}

void ImageSearchForm::centreOffsets(int templateWidth, int templateHeight) {
  const int x = path.empty() ? 0 : halfRoundedToEven(templateWidth);
  const int y = path.empty() ? 0 : halfRoundedToEven(templateHeight);
  for (ImageActionGroup* group : {&found, &notFound}) {
    group->offsetX = x;
    group->offsetY = y;
  }
}

void ImageSearchForm::pointAt(int x, int y) {
  for (ImageActionGroup* group : {&found, &notFound}) {
    group->offsetX = x;
    group->offsetY = y;
  }
}

namespace {

std::string fourDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%04d", value < 0 ? "-" : "", value < 0 ? -value : value);
  return text;
}

}  // namespace

std::string grabberCaption(const std::optional<std::pair<int, int>>& start, int x, int y) {
  static const std::string head = cp932::sj("指定範囲：(");
  static const std::string width = cp932::sj("  幅：");
  static const std::string height = cp932::sj(" 高さ：");
  static const std::string arrow = cp932::sj(")→(");
  if (!start) {
    return head + fourDigits(x) + "," + fourDigits(y) + arrow + "0000,0000)" + width + "0000" +
           height + "0000";
  }
  return head + fourDigits(start->first) + "," + fourDigits(start->second) + arrow + fourDigits(x) +
         "," + fourDigits(y) + ")" + width + fourDigits(x - start->first) + height +
         fourDigits(y - start->second);
}

std::string withPlaceholder(std::string_view path, const PathFolders& folders) {
  if (auto r = replaceAll(path, folders.appData, "!APPDATA!")) return *r;
  if (auto r = replaceAll(path, folders.publicDocuments, "!PUBDOC!")) return *r;
  return std::string(path);
}

std::string withPlaceholders(std::string_view path, const PathFolders& folders) {
  std::string out = replaceAll(path, folders.appData, "!APPDATA!").value_or(std::string(path));
  return replaceAll(out, folders.publicDocuments, "!PUBDOC!").value_or(out);
}

std::string expandPlaceholder(std::string_view path, const PathFolders& folders) {
  if (auto r = replaceAll(path, "!APPDATA!", folders.appData)) return *r;
  if (auto r = replaceAll(path, "!PUBDOC!", folders.publicDocuments)) return *r;
  return std::string(path);
}

std::string nextTemplatePath(std::string_view folder,
                             const std::function<bool(const std::string&)>& exists) {
  std::string base(folder);
  if (!base.empty() && base.back() != '/') base += '/';
  for (int n = 1;; ++n) {
    std::string candidate = base + "Image" + std::to_string(n) + ".png";
    if (!exists(candidate)) return candidate;
  }
}

}  // namespace quillon::recognition
