#include "targeting/object_browser.h"

#include <algorithm>
#include <utility>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "model/operation_line.h"
#include "ops/cp932_match.h"
#include "ops/text_cipher.h"
#include "platform/cp932.h"
#include "targeting/control_finder.h"
#include "targeting/control_table.h"

namespace quillon::targeting {
namespace {

using Op = ControlOperation;

constexpr std::string_view kComma = "!COMMA!";
constexpr int kValueField = 4;

// Windows of this program that the browser would only get in the way of.
bool ownWindowClass(std::string_view className) {
  return className == "TfrmStav" || className == "TfrmMenuID" || className == "TfrmEdit";
}

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

// A comma would start another field of the parameter.
std::string escaped(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c == ',') {
      result += kComma;
    } else {
      result += c;
    }
  }
  return result;
}

std::string unescaped(std::string_view text) {
  std::string result(text);
  ops::cp932_match::replaceAllIgnoreCase(result, kComma, ",");
  return result;
}

// Line breaks would split a row of the lists and of their exports.
std::string oneLine(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      result += ' ';
    } else {
      result += c;
    }
  }
  return result;
}

bool containsComboBox(std::string_view name) {
  return name.find("ComboBox") != std::string_view::npos;
}

std::string joined(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += fields[i];
  }
  return text;
}

std::vector<BrowserMenuNode> menuLevel(const std::vector<platform::MenuEntry>& entries,
                                       std::size_t& i, int depth) {
  std::vector<BrowserMenuNode> nodes;
  while (i < entries.size() && entries[i].depth >= depth) {
    const platform::MenuEntry& entry = entries[i++];
    if (entry.depth > depth) continue;  // below a level that is not shown
    if (entry.commandId < 0) {
      BrowserMenuNode branch{entry.caption, -1, {}};
      if (depth < kBrowserMenuLevels) branch.children = menuLevel(entries, i, depth + 1);
      nodes.push_back(std::move(branch));
    } else if (entry.commandId > 0 && !blank(entry.caption)) {
      nodes.push_back(
          {entry.caption + " --> " + std::to_string(entry.commandId), entry.commandId, {}});
    }
  }
  return nodes;
}

}  // namespace

BrowserValueField valueFieldFor(ControlOperation operation) {
  switch (operation) {
    case Op::SetText:
    case Op::AppendText:
    case Op::SendEncrypted:
    case Op::ComboSelectStart:
      return {cp932::sj("送る文字列"), true};
    case Op::ComboSelectExact:
      return {cp932::sj("選択文字列"), true};
    case Op::DateTime:
      return {cp932::sj("入力する日付"), true};
    case Op::SelectTab:
      return {cp932::sj("番号 or 名称"), true};
    case Op::GetText:
    case Op::GetCheck:
    case Op::GetEnabled:
      return {cp932::sj("結果の格納先"), true};
    case Op::ScrollVertical:
    case Op::ScrollHorizontal:
      return {cp932::sj("ｽｸﾛｰﾙ位置"), true};
    case Op::Wheel:
      return {cp932::sj("回転量"), true};
    default:
      return {};
  }
}

std::optional<BrowserQuestion> questionFor(ControlOperation operation) {
  if (operation == Op::ScrollVertical || operation == Op::ScrollHorizontal) {
    return BrowserQuestion{cp932::sj("ｽｸﾛｰﾙ位置の指定"),
                           cp932::sj("ｽｸﾛｰﾙさせたい位置を数値で指定します")};
  }
  if (operation == Op::Wheel) {
    return BrowserQuestion{cp932::sj("ﾎｲｰﾙ回転量の指定"),
                           cp932::sj("回転量を数値で指定(例:下に1目盛り回転は-1)")};
  }
  return std::nullopt;
}

std::string parentPatternOf(const platform::WindowInfo& window, ParentBy by) {
  switch (by) {
    case ParentBy::Title:
      return window.title;
    case ParentBy::Class:
      return window.className;
    case ParentBy::TitleAndClass:
      return window.title + ";" + window.className;
  }
  return window.title;
}

std::vector<BrowserMenuNode> menuTree(const std::vector<platform::MenuEntry>& entries) {
  std::size_t i = 0;
  std::vector<BrowserMenuNode> roots;
  while (i < entries.size()) {
    std::vector<BrowserMenuNode> level = menuLevel(entries, i, 1);
    roots.insert(roots.end(), std::make_move_iterator(level.begin()),
                 std::make_move_iterator(level.end()));
    if (i < entries.size() && entries[i].depth < 1) ++i;  // not a menu bar entry
  }
  return roots;
}

std::string windowListFileName() {
  return cp932::sj("ｳｨﾝﾄﾞｳ一覧.txt");
}

std::string targetListFileName() {
  return cp932::sj("ﾀｰｹﾞｯﾄ一覧.txt");
}

std::string parameterForTest(std::string_view parameter, ops::Substituter& substituter) {
  const model::TDiv split(parameter, ',', model::TDiv::kRaw);
  const model::TArrStr& f = split.Fields();
  std::optional<Op> operation;
  if (const auto way = parseTargetWay(f[0]); way && !way->menu && f.size() > 3) {
    operation = parseControlOperation(f[3]);
  }
  // A destination stays a name and an encrypted text stays what decrypts.
  const bool keepValue =
      operation && (deliversResult(*operation) || *operation == Op::SendEncrypted);
  const std::string tag = cp932::sj("高　度");
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (i == kValueField && keepValue) {
      fields.push_back(f[i]);
    } else {
      fields.push_back(escaped(
          substituter.playerPass(f[i], ops::Substituter::Column::Parameter, tag, '0', true)));
    }
  }
  return joined(fields);
}

ObjectBrowserModel::ObjectBrowserModel(platform::Windows& windows, platform::Controls& controls,
                                       std::function<std::string()> cipherKey)
    : windowsApi_(windows), controlsApi_(controls), cipherKey_(std::move(cipherKey)) {}

void ObjectBrowserModel::load(std::string_view parameter) {
  const model::TDiv split(parameter, ',', model::TDiv::kRaw);
  const model::TArrStr& f = split.Fields();
  if (const auto way = parseTargetWay(f[0])) {
    way_ = *way;
    if (f.size() > 1) pattern_ = unescaped(f[1]);
    if (way_.menu) {
      if (f.size() > 2) commandId_ = model::parseDecimal(f[2]).value_or(0);
    } else {
      if (f.size() > 2) controlName_ = unescaped(f[2]);
      if (f.size() > 3) operation_ = chosen_ = parseControlOperation(f[3]);
      if (operation_ && takesValue(*operation_) && f.size() > kValueField) {
        const std::string& stored = f[kValueField];
        if (*operation_ == Op::SendEncrypted) {
          const ops::CipherResult plain = ops::decryptText(
              stored, cipherKey_ ? cipherKey_() : std::string(ops::kDefaultCipherKey));
          // Written back byte for byte until the user types another text: a
          // text sealed under another key decrypts to something else.
          keptCipherText_ = stored;
          if (plain.ok) value_ = plain.text;
        } else {
          value_ = unescaped(stored);
        }
      }
    }
  }
  refreshWindows();
  pickLoadedWindow();
}

void ObjectBrowserModel::pickLoadedWindow() {
  if (pattern_.empty()) return;
  TargetWay anyParent = way_;
  anyParent.includeHidden = true;
  const auto found = findParentWindow(windowsApi_.topLevelWindows(), anyParent, pattern_);
  if (!found) return;
  const auto rowOf = [this, &found] {
    const auto it =
        std::find_if(windowRows_.begin(), windowRows_.end(),
                     [&found](const BrowserWindowRow& r) { return r.window.id == found->id; });
    return it == windowRows_.end() ? -1 : static_cast<int>(it - windowRows_.begin());
  };
  int row = rowOf();
  if (row < 0 && !found->visible && visibleOnly_) {
    setVisibleOnly(false);
    row = rowOf();
  }
  if (row < 0) return;
  pickedWindow_ = row;
  readContents(windowRows_[row].window.id);
  pickLoadedControl();
}

void ObjectBrowserModel::pickLoadedControl() {
  if (way_.menu) return;
  const auto it =
      std::find_if(controlRows_.begin(), controlRows_.end(),
                   [this](const BrowserControlRow& r) { return r.name == controlName_; });
  if (it != controlRows_.end()) pickedControl_ = static_cast<int>(it - controlRows_.begin());
}

void ObjectBrowserModel::setVisibleOnly(bool on) {
  visibleOnly_ = on;
  refreshWindows();
}

void ObjectBrowserModel::refreshWindows() {
  const platform::WindowId picked = pickedWindow_ >= 0 ? windowRows_[pickedWindow_].window.id : 0;
  windowRows_.clear();
  pickedWindow_ = -1;
  for (platform::WindowInfo& w : windowsApi_.topLevelWindows()) {
    if (visibleOnly_ && !w.visible) continue;
    if (blank(w.title) || ownWindowClass(w.className)) continue;
    if (!windowsApi_.answers(w.id, kBrowserAnswerTimeoutMs)) continue;
    if (w.id == picked && picked != 0) pickedWindow_ = static_cast<int>(windowRows_.size());
    const std::string mark = cp932::sj(w.visible ? "○" : "×");
    const std::string handle = handleText(w.id);
    windowRows_.push_back({std::move(w), mark, handle});
  }
  // The controls belong to a window that is no longer listed.
  if (pickedWindow_ < 0 && picked != 0) {
    controlRows_.clear();
    menu_.clear();
    pickedControl_ = -1;
  }
}

void ObjectBrowserModel::pickWindow(int row) {
  controlRows_.clear();
  menu_.clear();
  pickedControl_ = -1;
  controlName_.clear();
  commandId_ = 0;
  if (row < 0 || row >= static_cast<int>(windowRows_.size())) {
    pickedWindow_ = -1;
    return;
  }
  pickedWindow_ = row;
  const platform::WindowInfo& window = windowRows_[row].window;
  // A step that refuses hidden parents would never find this one.
  if (!window.visible) way_.includeHidden = true;
  reapplyParent();
  readContents(window.id);
}

void ObjectBrowserModel::readContents(platform::WindowId window) {
  controlRows_.clear();
  for (const ControlEntry& entry : controlTable(controlsApi_, window)) {
    controlRows_.push_back(
        {entry.control, entry.name, oneLine(entry.control.text), handleText(entry.control.id)});
  }
  menu_ = menuTree(controlsApi_.menuOf(window));
}

void ObjectBrowserModel::reapplyParent() {
  if (pickedWindow_ >= 0) pattern_ = parentPatternOf(windowRows_[pickedWindow_].window, way_.by);
}

void ObjectBrowserModel::setMenuMode(bool menu) {
  way_.menu = menu;
}

void ObjectBrowserModel::setParentBy(ParentBy by) {
  way_.by = by;
  reapplyParent();
}

void ObjectBrowserModel::setIncludeHidden(bool on) {
  way_.includeHidden = on;
}

void ObjectBrowserModel::pickControl(int row) {
  if (row < 0 || row >= static_cast<int>(controlRows_.size())) {
    pickedControl_ = -1;
    return;
  }
  pickedControl_ = row;
  controlName_ = controlRows_[row].name;
  if (chosen_) {
    operation_ =
        *chosen_ == Op::SetText && containsComboBox(controlName_) ? Op::ComboSelectStart : *chosen_;
  }
}

void ObjectBrowserModel::pickOperation(ControlOperation operation) {
  const bool wasReading = operation_ && deliversResult(*operation_);
  chosen_ = operation;
  operation_ =
      operation == Op::SetText && containsComboBox(controlName_) ? Op::ComboSelectStart : operation;
  if (deliversResult(*operation_)) {
    if (!wasReading) value_ = std::string(kClipboardDestination);
  } else if (wasReading || !takesValue(*operation_)) {
    value_.clear();
  }
  if (*operation_ != Op::SendEncrypted) keptCipherText_.reset();
}

BrowserValueField ObjectBrowserModel::valueField() const {
  if (way_.menu || !operation_) return {};
  return valueFieldFor(*operation_);
}

void ObjectBrowserModel::setValue(std::string value) {
  // The parameter is one field of one line.
  std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  value_ = std::move(value);
  keptCipherText_.reset();
}

void ObjectBrowserModel::pickMenuCommand(int commandId) {
  commandId_ = commandId;
}

std::string ObjectBrowserModel::valueField4(std::string& error) const {
  if (*operation_ != Op::SendEncrypted) return escaped(value_);
  if (keptCipherText_) return *keptCipherText_;
  const ops::CipherResult sealed =
      ops::encryptText(value_, cipherKey_ ? cipherKey_() : std::string(ops::kDefaultCipherKey));
  if (!sealed.ok) error = sealed.error;
  return sealed.text;
}

BrowserParameter ObjectBrowserModel::parameter() const {
  BrowserParameter result;
  std::vector<std::string> fields = {targetWayPhrase(way_), escaped(pattern_)};
  if (pattern_.empty()) return result;
  if (way_.menu) {
    if (commandId_ < 1) return result;
    fields.push_back(std::to_string(commandId_));
  } else {
    if (controlName_.empty() || !operation_) return result;
    fields.push_back(escaped(controlName_));
    fields.push_back(controlOperationPhrase(*operation_));
    if (takesValue(*operation_)) fields.push_back(valueField4(result.error));
    if (!result.error.empty()) return result;
  }
  result.text = joined(fields);
  // The parameter column would cut it, and a cut step does something else.
  if (result.text->size() > model::columns::kMaxTextBytes) {
    result.error = cp932::sj("設定内容が長すぎます(200ﾊﾞｲﾄまで)。");
  }
  return result;
}

std::string ObjectBrowserModel::windowListText() const {
  std::string text;
  for (const BrowserWindowRow& r : windowRows_) {
    text += joined({r.mark, oneLine(r.window.title), oneLine(r.window.className), r.handle});
    text += "\r\n";
  }
  return text;
}

std::string ObjectBrowserModel::controlListText() const {
  std::string text;
  for (const BrowserControlRow& r : controlRows_) {
    text += joined({r.name, r.text, r.handle});
    text += "\r\n";
  }
  return text;
}

}  // namespace quillon::targeting
