#include "player/flow_control.h"

#include <algorithm>
#include <cstdint>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "model/operation_line.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "player/jump_target.h"
#include "player/return_point.h"

namespace quillon::player {
namespace {

constexpr model::ListKind kLists[] = {model::ListKind::Begin, model::ListKind::Repeat,
                                      model::ListKind::End};

std::string_view trimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int listLength(const model::MacroDocument& document, int list) {
  return static_cast<int>(document.list(kLists[list - 1]).size());
}

bool lineExists(const model::MacroDocument& document, int list, int line) {
  return list >= 1 && list <= 3 && line >= 1 && line <= listLength(document, list);
}

const std::string& missingLinkWarning() {
  static const std::string text = cp932::sj(
      "連携に指定した設定ﾌｧｲﾙが見つかりません。\r\n"
      "もう一度ご確認の上、設定し直して下さい。\r\n");
  return text;
}

// Continues the caller after the line of its link. False when the caller has
// nothing left to run after it.
bool resumeCaller(FlowHost& host, FlowControl& flow, const ReturnPoint& point) {
  const model::MacroDocument& document = host.document();
  const int repeatLength = listLength(document, 2);
  const int endLength = listLength(document, 3);
  const int lineAfterLink = point.index + 2;  // 1-based
  auto resume = [&host](int list, int line, int repeatIndex, int repeatTotal) {
    if (host.selectLine(list, line)) host.resumeAfterReturn(repeatIndex, repeatTotal);
    return true;
  };

  switch (point.list) {
    case 0:  // pushed in step play
      host.stop();
      return true;
    case 1:
      // The counters stand before the Repeat list's first line.
      if (lineExists(document, 1, lineAfterLink)) return resume(1, lineAfterLink, -1, -1);
      if (repeatLength > 0) return resume(2, 1, -1, -1);
      if (endLength > 0) return resume(3, 1, -1, -1);
      return false;
    case 2:
      if (lineExists(document, 2, lineAfterLink)) {
        return resume(2, lineAfterLink, point.index, point.repeatTotal);
      }
      // The repeat count comes from the macro file and the total from the
      // return entry: their product and sum need 64 bits.
      if (std::int64_t{point.repeatTotal} + 1 < std::int64_t{host.repeatCount()} * repeatLength) {
        flow.popReturnPoint();
        if (host.selectLine(2, 1)) {
          host.playFromSelected(
              static_cast<int>((std::int64_t{point.repeatTotal} + 1) / repeatLength + 1));
        }
        return true;
      }
      if (endLength > 0) return resume(3, 1, point.index, point.repeatTotal);
      return false;
    case 3:
      if (lineExists(document, 3, lineAfterLink)) return resume(3, lineAfterLink, -1, -1);
      return false;
    default:  // not an entry this program writes: leave it for the user to see
      return true;
  }
}

}  // namespace

std::vector<Label> buildLabelTable(const model::MacroDocument& document) {
  static const std::string kLabelTag = cp932::sj("ﾗﾍﾞﾙ  ");
  std::vector<Label> labels;
  for (int list = 1; list <= 3; ++list) {
    const std::vector<std::string>& lines = document.list(kLists[list - 1]);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (model::kindTagOf(lines[i]) != kLabelTag) continue;
      const std::string_view name =
          trimSpaces(model::cutColumn(lines[i], model::columns::kParameter));
      if (name.empty()) continue;
      labels.push_back({std::string(name), list, static_cast<int>(i) + 1});
    }
  }
  return labels;
}

const Label* findLabel(const std::vector<Label>& labels, std::string_view name) {
  const auto it = std::find_if(labels.begin(), labels.end(),
                               [name](const Label& label) { return label.name == name; });
  return it == labels.end() ? nullptr : &*it;
}

FlowControl::FlowControl(FlowHost& host, platform::Files& files, model::FieldExpander* expander)
    : host_(host), files_(files), expander_(expander) {}

void FlowControl::rebuildLabels() {
  labels_ = buildLabelTable(host_.document());
}

void FlowControl::jump(const std::string& parameter) {
  const model::TDiv fields(parameter, ',', model::TDiv::kExpandAll, expander_);
  const model::MacroDocument& document = host_.document();
  JumpSituation situation;
  situation.currentPass = host_.currentPass();
  situation.repeatCount = host_.repeatCount();
  for (int list = 1; list <= 3; ++list) {
    situation.listLengths[list - 1] = listLength(document, list);
  }
  situation.labels = &labels_;
  const JumpTarget target = resolveJump(fields.Fields(), situation);

  switch (target.kind) {
    case JumpTarget::Kind::EndOfFile:
      if (hasReturnPoint()) {
        returnToCaller();
      } else {
        host_.finish();
      }
      return;
    case JumpTarget::Kind::Stop:
      host_.stop();
      return;
    case JumpTarget::Kind::Line:
      break;
  }

  // Step play ends with the jump, so its stop is an ordinary one that brings
  // the window back; only a jump that plays on keeps the window as it is.
  const bool stepPlay = host_.stepPlaying();
  if (!stepPlay) host_.setLinkFlag(true);
  host_.stopForLink();
  if (host_.selectLine(target.list, target.line) && !stepPlay) {
    host_.playFromSelected(target.pass);
  }
  host_.setLinkFlag(false);
}

void FlowControl::link(const std::string& kindTag, const std::string& parameter) {
  static const std::string kLoadOnly = cp932::sj("連携Ａ");
  static const std::string kWithReturn = cp932::sj("連携Ｃ");

  const model::TDiv div(parameter, ',', model::TDiv::kExpandAll, expander_);
  const model::TArrStr& fields = div.Fields();
  auto numberAt = [&](std::size_t i) {
    return i < fields.size() ? model::parseDecimal(fields[i]).value_or(0) : 0;
  };
  const int list = numberAt(1);
  const int line = numberAt(2);
  const bool hasTarget = list != 0 && line != 0;
  // Without a target the commas belong to the path, which is still expanded
  // as a whole so that a path held in a variable is found.
  const std::string stepPath =
      hasTarget ? fields[0] : (expander_ ? expander_->fullExpansion(parameter) : parameter);
  const std::string path = files_.absolutePath(platform::nativePath(stepPath));

  if (kindTag == kWithReturn) {
    ReturnPoint point{host_.document().path};
    // Step play leaves list 0, so the return only stops.
    if (!host_.stepPlaying()) {
      point.list = host_.runningListNumber();
      point.index = host_.currentIndex();
      point.repeatTotal = point.list == 2 ? host_.repeatTotal() : 0;
    }
    returnStack_.push_back(formatReturnPoint(point));
  }

  host_.setLinkFlag(true);
  host_.stopForLink();
  auto giveUp = [this] {
    host_.setLinkFlag(false);
    host_.stop();
  };

  // A FIFO or a device holds no macro: it counts as missing, never opened.
  const std::optional<platform::FileStat> found = files_.stat(path);
  if (!found || found->directory || found->other) {
    host_.warn(missingLinkWarning());
    host_.newDocument();
    giveUp();
    return;
  }
  // A file that fails to load has been reported and replaced by the host.
  if (!host_.openByPath(path)) return giveUp();

  if (kindTag == kLoadOnly) {
    host_.setLinkFlag(false);
    return;
  }
  if (hasTarget) {
    if (!lineExists(host_.document(), list, line)) return giveUp();
    if (host_.selectLine(list, line)) host_.playFromSelected(std::nullopt);
  } else {
    host_.start();
  }
  host_.setLinkFlag(false);
}

void FlowControl::returnToCaller() {
  while (!returnStack_.empty()) {
    const ReturnPoint point = parseReturnPoint(returnStack_.back());
    host_.setLinkFlag(true);
    host_.stopForLink();
    const bool opened = host_.openByPath(point.path);
    host_.setLinkFlag(false);
    // The host has reported the file and replaced the document.
    if (!opened) return host_.stop();
    if (resumeCaller(host_, *this, point)) return;
    // The caller has nothing left after the link: its End list is done too.
    popReturnPoint();
  }
  host_.finish();
}

void FlowControl::popReturnPoint() {
  if (!returnStack_.empty()) returnStack_.pop_back();
}

}  // namespace quillon::player
