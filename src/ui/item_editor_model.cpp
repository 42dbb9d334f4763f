#include "ui/item_editor_model.h"

#include <algorithm>
#include <stdexcept>

#include "model/condition_texts.h"
#include "model/four_digit.h"
#include "ops/cp932_match.h"
#include "platform/cp932.h"

namespace quillon::ui {
namespace {

using model::ListKind;
namespace col = model::columns;

constexpr std::string_view kOfferedCodes = "0123!YZ56OPVQRWX789LMNBCDEFGHSTUIJK4";
constexpr std::string_view kTimeoutCodes = "0149BGHILSVYZ!#";
constexpr std::string_view kPickerCodes = "0123789BCEFGHLMNYZ!#";
constexpr std::string_view kNoParameterCodes = "IJK";

bool among(char code, std::string_view codes) {
  return codes.find(code) != std::string_view::npos;
}

std::optional<int> numberAt(std::string_view line, model::Column column) {
  if (line.size() < column.end()) return std::nullopt;
  return model::parseDecimal(line.substr(column.offset, column.width));
}

// A flag byte counts as on only when it reads as the number 1.
bool flagAt(std::string_view line, model::Column column) {
  return numberAt(line, column) == 1;
}

std::string trimBothEnds(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

const std::string& listNameOf(ListKind list) {
  static const std::string names[] = {cp932::sj("最初の処理の"), cp932::sj("繰り返し処理の"),
                                      cp932::sj("最後の処理の")};
  return names[static_cast<int>(list)];
}

}  // namespace

std::vector<char> offeredConditionCodes(ListKind list) {
  std::vector<char> codes(kOfferedCodes.begin(), kOfferedCodes.end());
  if (list == ListKind::Repeat) codes.push_back('A');
  return codes;
}

ItemEditorModel::ItemEditorModel(ListKind list, std::vector<std::string> lines, int index,
                                 KindOffered offered)
    : list_(list), lines_(std::move(lines)), index_(index), offered_(std::move(offered)) {
  if (index_ < 0 || index_ >= static_cast<int>(lines_.size())) {
    throw std::out_of_range("no step at this index");
  }
  load();
}

std::string ItemEditorModel::fitText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (c != '\r' && c != '\n' && c != '\0') kept += c;
  }
  return std::string(cp932::truncateAtCharBoundary(kept, col::kMaxTextBytes));
}

void ItemEditorModel::load() {
  const std::string_view line = lines_[index_];
  ItemFields f;
  f.delay = std::clamp(numberAt(line, col::kDelay).value_or(0), 0, kMaxDelay);
  f.x = std::clamp(numberAt(line, col::kX).value_or(0), kMinCoordinate, kMaxCoordinate);
  f.y = std::clamp(numberAt(line, col::kY).value_or(0), kMinCoordinate, kMaxCoordinate);
  f.kindTag = std::string(model::kindTagOf(line));
  f.kindTag.resize(col::kKindTag.width, ' ');
  f.parameter = fitText(model::trimTrailingHalfSpaces(model::cutColumn(line, col::kParameter)));
  f.comment = fitText(model::trimTrailingHalfSpaces(model::cutColumn(line, col::kComment)));
  if (line.size() >= col::kConditionCode.end()) {
    f.condition = flagAt(line, col::kConditionFlag);
    const char code = line[col::kConditionCode.offset];
    f.conditionCode = model::conditionDescription(code).empty() ? '0' : code;
  }
  f.conditionParameter =
      fitText(model::trimTrailingHalfSpaces(model::cutColumn(line, col::kConditionParameter)));
  f.timeout = std::clamp(numberAt(line, col::kTimeout).value_or(0), 0, kMaxDelay);
  f.commentOut = std::clamp(numberAt(line, col::kCommentOut).value_or(0), 0, 9);
  f.responseTime = flagAt(line, col::kResponseTime);
  f.pointName = fitText(trimBothEnds(model::cutColumn(line, col::kMeasuringPoint)));
  if (list_ == ListKind::Repeat) {
    const auto xStep = numberAt(line, col::kXStep);
    const auto yStep = numberAt(line, col::kYStep);
    // A failure in the per-pass columns clears all three.
    if (xStep && yStep) {
      f.repeatKey = line[col::kRepeatKey.offset] == 'R';
      f.xStep = std::clamp(*xStep, kMinCoordinate, kMaxCoordinate);
      f.yStep = std::clamp(*yStep, kMinCoordinate, kMaxCoordinate);
    }
  }
  fields_ = std::move(f);

  kinds_ = editorKinds(list_, offered_);
  if (std::find(kinds_.begin(), kinds_.end(), fields_.kindTag) == kinds_.end()) {
    kinds_.push_back(fields_.kindTag);
  }
  conditions_.clear();
  for (const char code : offeredConditionCodes(list_)) {
    conditions_.push_back(model::conditionDescription(code));
  }
  const std::string& carried = model::conditionDescription(fields_.conditionCode);
  if (std::find(conditions_.begin(), conditions_.end(), carried) == conditions_.end()) {
    conditions_.push_back(carried);
  }
  if (fields_.condition) applyConditionRules();
}

std::string ItemEditorModel::listName() const {
  return listNameOf(list_);
}

std::string ItemEditorModel::caption() const {
  return cp932::sj("項目の編集 - ") + listName() + std::to_string(index_ + 1) + cp932::sj("行目");
}

std::string ItemEditorModel::conditionDescription() const {
  return model::conditionDescription(fields_.conditionCode);
}

std::string ItemEditorModel::conditionLabel() const {
  return model::conditionLabel(fields_.conditionCode);
}

FieldStates ItemEditorModel::states() const {
  const KindPresentation kind = presentation();
  const bool repeat = list_ == ListKind::Repeat;
  const char code = fields_.conditionCode;
  FieldStates s;
  s.position = kind.position;
  s.repeatKey = repeat && kind.repeatKey;
  s.perPassSteps = repeat && kind.perPassSteps;
  s.keyButtons = kind.keyButtons;
  s.parameter = kind.takesParameter;
  s.option = kind.optionEnabled;
  s.condition = fields_.condition;
  s.conditionParameter = s.condition && !among(code, kNoParameterCodes);
  s.timeout = s.condition && among(code, kTimeoutCodes);
  s.picker = s.condition && among(code, kPickerCodes);
  static const std::string waits = cp932::sj("待機");
  s.responseTime = s.condition && ops::cp932_match::occurs(conditionDescription(), waits);
  s.pointName = s.responseTime && fields_.responseTime;
  return s;
}

ConditionPicker ItemEditorModel::picker() const {
  if (!states().picker) return ConditionPicker::None;
  switch (fields_.conditionCode) {
    case '0':
    case '1':
    case '2':
    case '3':
      return ConditionPicker::WindowList;
    case '7':
    case '8':
    case '9':
    case 'L':
      return ConditionPicker::File;
    case 'M':
    case 'N':
      return ConditionPicker::FileSize;
    case 'B':
    case 'C':
      return ConditionPicker::Time;
    case 'Y':
    case 'Z':
      return ConditionPicker::Button;
    case '!':
    case '#':
      return ConditionPicker::Image;
    default:
      return ConditionPicker::Colour;  // "E"-"H"
  }
}

bool ItemEditorModel::setKind(std::string_view tag) {
  if (std::find(kinds_.begin(), kinds_.end(), tag) == kinds_.end()) return false;
  fields_.kindTag = std::string(tag);
  return true;
}

namespace {
bool setIn(int& field, int value, int low, int high) {
  if (value < low || value > high) return false;
  field = value;
  return true;
}
}  // namespace

bool ItemEditorModel::setDelay(int delay) {
  return setIn(fields_.delay, delay, 0, kMaxDelay);
}
bool ItemEditorModel::setX(int x) {
  return setIn(fields_.x, x, kMinCoordinate, kMaxCoordinate);
}
bool ItemEditorModel::setY(int y) {
  return setIn(fields_.y, y, kMinCoordinate, kMaxCoordinate);
}
bool ItemEditorModel::setXStep(int step) {
  return setIn(fields_.xStep, step, kMinCoordinate, kMaxCoordinate);
}
bool ItemEditorModel::setYStep(int step) {
  return setIn(fields_.yStep, step, kMinCoordinate, kMaxCoordinate);
}
bool ItemEditorModel::setTimeout(int seconds) {
  // A code without a time-out keeps 0 whatever is typed.
  if (fields_.condition && !states().timeout) return seconds == 0;
  return setIn(fields_.timeout, seconds, 0, kMaxDelay);
}

void ItemEditorModel::setParameter(std::string_view text) {
  fields_.parameter = fitText(text);
}
void ItemEditorModel::setComment(std::string_view text) {
  fields_.comment = fitText(text);
}
void ItemEditorModel::setConditionParameter(std::string_view text) {
  fields_.conditionParameter = fitText(text);
}
void ItemEditorModel::setPointName(std::string_view text) {
  fields_.pointName = fitText(text);
}

void ItemEditorModel::setCondition(bool on) {
  fields_.condition = on;
  if (on) applyConditionRules();
}

void ItemEditorModel::setConditionDescription(std::string_view description) {
  const char code = model::conditionCodeOf(std::string(description));
  fields_.conditionCode = code ? code : '0';
  applyConditionRules();
}

void ItemEditorModel::applyConditionRules() {
  if (!among(fields_.conditionCode, kTimeoutCodes)) fields_.timeout = 0;
}

std::optional<std::string> ItemEditorModel::setResponseTime(bool on) {
  if (on && fields_.delay > 0) {
    fields_.responseTime = false;
    return cp932::sj("ﾚｽﾎﾟﾝｽﾀｲﾑ計測時は「実行までの間隔」を\"0\"に設定してください。");
  }
  fields_.responseTime = on;
  return std::nullopt;
}

std::string ItemEditorModel::buildLine() const {
  const ItemFields& f = fields_;
  model::StepColumns step;
  step.delay = f.delay;
  step.x = f.x;
  step.y = f.y;
  step.kindTag = f.kindTag;
  // A kind that takes no parameter keeps whatever the memo held out of the line.
  if (presentation().takesParameter) step.parameter = f.parameter;
  step.repeatKey = f.repeatKey ? 'R' : ',';
  step.xStep = f.xStep;
  step.yStep = f.yStep;
  step.comment = f.comment;
  step.conditionFlag = f.condition ? 1 : 0;
  step.conditionCode = f.conditionCode;
  step.conditionParameter = f.conditionParameter;
  step.timeout = f.timeout;
  step.commentOut = f.commentOut;
  step.responseTime = f.responseTime ? 1 : 0;
  step.measuringPoint = f.pointName;
  return model::buildLine(step, list_);
}

EditorOutcome ItemEditorModel::validateAndStore() {
  EditorOutcome outcome;
  if (fields_.pointName.find(' ') != std::string::npos) {
    outcome.messages.push_back(cp932::sj("計測ﾎﾟｲﾝﾄ名に半角ｽﾍﾟｰｽは使えません。"));
    return outcome;
  }
  const char code = fields_.conditionCode;
  const std::string parameter = trimBothEnds(fields_.conditionParameter);
  if (fields_.condition && parameter.empty() && !among(code, kNoParameterCodes)) {
    fields_.condition = false;
  }
  if (fields_.condition && code == '4' && !model::parseDecimal(parameter)) {
    outcome.messages.push_back(cp932::sj("CPUの負荷率は半角数字で指定して下さい(%は付けません)。"));
    fields_.conditionParameter.clear();
    fields_.condition = false;
  }
  lines_[index_] = buildLine();
  outcome.stored = true;
  return outcome;
}

EditorOutcome ItemEditorModel::accept() {
  return validateAndStore();
}

EditorOutcome ItemEditorModel::previous() {
  return move(-1);
}

EditorOutcome ItemEditorModel::next() {
  return move(1);
}

EditorOutcome ItemEditorModel::move(int step) {
  EditorOutcome outcome = validateAndStore();
  if (!outcome.stored) return outcome;
  const int target = index_ + step;
  if (target < 0 || target >= static_cast<int>(lines_.size())) {
    std::string name = listName();
    const std::string no = cp932::sj("の");
    if (name.ends_with(no)) name.resize(name.size() - no.size());
    outcome.messages.push_back(cp932::sj("この項目が『") + name +
                               cp932::sj(step < 0 ? "』のはじめです。" : "』のおわりです。"));
    return outcome;
  }
  index_ = target;
  load();
  outcome.moved = true;
  return outcome;
}

}  // namespace quillon::ui
