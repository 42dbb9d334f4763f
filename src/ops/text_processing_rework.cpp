#include "ops/text_processing_rework.h"

#include <algorithm>
#include <vector>

#include "model/four_digit.h"
#include "ops/text_processing_wrap.h"
#include "platform/cp932.h"
#include "platform/text_lines.h"

namespace quillon::ops {
namespace {

constexpr int kDefaultWidth = 68;
constexpr int kNarrowestWidth = 2;  // one double-byte character always fits

std::string field(const model::TArrStr& fields, std::size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

template <typename Rows>
std::string joinRows(const Rows& rows, const std::string& prefix) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += prefix;
    out += rows[i];
  }
  return out;
}

std::optional<std::string> quote(const model::TArrStr& fields, std::string_view input) {
  const std::vector<std::string_view> lines = platform::splitLines(input);
  if (lines.empty()) return std::nullopt;
  std::string out = joinRows(lines, field(fields, 1));
  // Whole selected lines stay whole lines, so the next line is not pulled up.
  if (input.ends_with('\n') || input.ends_with('\r')) out += "\r\n";
  return out;
}

std::string wrap(const model::TArrStr& fields, std::string_view input) {
  const int width =
      std::max(model::parseDecimal(field(fields, 1)).value_or(kDefaultWidth), kNarrowestWidth);
  // Programs on this desktop copy LF line breaks; the rules below read CR LF.
  std::string text = withCrLf(input);
  if (field(fields, 2) == "True") {
    text = joinLines(text, field(fields, 3) == "True", field(fields, 4), field(fields, 5));
  }
  return joinRows(wrapRows(text, width), field(fields, 6));
}

}  // namespace

std::optional<std::string> reworkText(const model::TArrStr& fields, std::string_view input) {
  static const std::string kEnclose = cp932::sj("挟む");
  static const std::string kQuote = cp932::sj("引用");
  static const std::string kWrap = cp932::sj("整形");
  const std::string kind = field(fields, 0);
  if (kind == kEnclose) return field(fields, 1) + std::string(input) + field(fields, 2);
  if (kind == kQuote) return quote(fields, input);
  if (kind == kWrap) return wrap(fields, input);
  return std::nullopt;
}

}  // namespace quillon::ops
