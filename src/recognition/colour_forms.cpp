#include "recognition/colour_forms.h"

#include <cstdio>

#include "model/field_splitter.h"
#include "model/four_digit.h"
#include "platform/cp932.h"
#include "targeting/picker_texts.h"

namespace quillon::recognition {
namespace {

constexpr int kLabelList = 3;

int intOr(std::string_view text, int fallback) {
  return model::parseDecimal(text).value_or(fallback);
}

const std::string& labelList() {
  static const std::string caption = cp932::sj("ﾗﾍﾞﾙ指定");
  return caption;
}

ColourActionGroup groupOf(const std::string& action, const std::string& list,
                          const std::string& line) {
  ColourActionGroup group;
  group.action = action;
  if (action != kJumpAction) return group;
  group.list = list == "1" ? 0 : list == "2" ? 1 : list == "3" ? 2 : kLabelList;
  if (group.list == kLabelList) {
    group.label = targeting::unescapeCommas(line);
  } else {
    group.line = intOr(line, 1);
  }
  return group;
}

// The jump's list and line (or label) fields.
std::string jumpFields(const ColourActionGroup& group) {
  if (group.list == kLabelList) {
    return labelList() + "," + targeting::escapeCommas(group.label);
  }
  return std::to_string(group.list + 1) + "," + std::to_string(group.line);
}

std::optional<int> plainNumber(const std::string& text) {
  if (!text.empty() && text[0] == '!') return std::nullopt;
  return model::parseDecimal(text);
}

}  // namespace

std::string colourText(const platform::Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

std::optional<platform::Rgb> colourOf(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  int value[3];
  for (int i = 0; i < 3; ++i) {
    unsigned parsed = 0;
    for (int j = 0; j < 2; ++j) {
      const char c = text[static_cast<std::size_t>(i * 2 + j)];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return std::nullopt;
      }
      parsed = parsed * 16 + static_cast<unsigned>(digit);
    }
    value[i] = static_cast<int>(parsed);
  }
  return platform::Rgb{static_cast<std::uint8_t>(value[0]), static_cast<std::uint8_t>(value[1]),
                       static_cast<std::uint8_t>(value[2])};
}

platform::Rgb inverse(const platform::Rgb& c) {
  return {static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
          static_cast<std::uint8_t>(255 - c.b)};
}

platform::Point magnifiedPoint(const platform::Point& last, int x, int y) {
  return {last.x + (x + 4) / 4 - 21, last.y + (y + 4) / 4 - 21};
}

ColourSearchForm::ColourSearchForm() {
  found.action = imageMouseActions().front();
  notFound.action = kNothingAction;
}

void ColourSearchForm::load(std::string_view stored) {
  const model::TDiv div(stored, ',', model::TDiv::kRaw);
  const model::TArrStr& f = div.Fields();
  if (f.size() <= 11) return;
  left = f[0];
  top = f[1];
  right = f[2];
  bottom = f[3];
  colour = f[4];
  found = groupOf(f[5], f[6], f[7]);
  notFound = groupOf(f[8], f[9], f[10]);
  matchNumber = intOr(f[11], 1);
}

std::string ColourSearchForm::compose() const {
  std::string text = left + "," + top + "," + right + "," + bottom + "," + colour + ",";
  if (found.action == kJumpAction) {
    text += kJumpAction + "," + jumpFields(found) + ",";
  } else {
    text += found.action + ",,,";
  }
  if (notFound.action == kJumpAction) {
    text += kJumpAction + "," + jumpFields(notFound);
  } else {
    text += notFound.action + ",,";
  }
  return text + "," + std::to_string(matchNumber);
}

std::optional<platform::Rect> ColourSearchForm::fixedArea() const {
  const auto l = plainNumber(left), t = plainNumber(top), r = plainNumber(right),
             b = plainNumber(bottom);
  if (!l || !t || !r || !b || *r < *l || *b < *t) return std::nullopt;
  return platform::Rect{*l, *t, *r - *l + 1, *b - *t + 1};
}

void ColourPickerForm::load(std::string_view stored) {
  if (stored.empty()) return;
  const model::TDiv div(stored, ',', model::TDiv::kRaw);
  const model::TArrStr& f = div.Fields();
  if (f.size() < 3) {
    colour = f[0];
    return;
  }
  // The stored point stays the picker's; the colour is what it shows now.
  point = {intOr(f[1], 0), intOr(f[2], 0)};
  samplePoint = point;
  withPoint = true;
}

void ColourPickerForm::sampled(const platform::Point& at, const platform::Rgb& pixel) {
  point = at;
  colour = colourText(pixel);
}

std::string ColourPickerForm::pointText() const {
  return std::to_string(point.x) + "," + std::to_string(point.y);
}

std::string ColourPickerForm::compose() const {
  return withPoint ? colour + "," + pointText() : colour;
}

void ColourGetForm::load(std::string_view stored) {
  const model::TDiv div(stored, ',', model::TDiv::kRaw);
  const model::TArrStr& f = div.Fields();
  if (f.size() <= 2) return;
  x = intOr(f[0], 0);
  y = intOr(f[1], 0);
  destination = f[2];
}

ComposedText ColourGetForm::compose() const {
  if (auto refused = targeting::commaRefusal(destination, cp932::sj("保存先"))) {
    return {std::nullopt, std::move(*refused)};
  }
  // OK needs a destination (canConfirm), so an empty one is never written.
  return {std::to_string(x) + "," + std::to_string(y) + "," +
              targeting::normalisedDestination(destination),
          {}};
}

}  // namespace quillon::recognition
