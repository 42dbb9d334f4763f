// Cell names, numbers and dates as the cells show them.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "ops/expression/expression_date_text.h"
#include "ops/workbook/workbook.h"

namespace quillon::ops::workbook {

std::optional<CellRef> parseCellName(std::string_view name) {
  std::size_t at = 0;
  long column = 0;
  while (at < name.size() && at < 3) {
    char c = name[at];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + (c - 'A' + 1);
    ++at;
  }
  if (at == 0 || at == name.size()) return std::nullopt;
  long row = 0;
  for (; at < name.size(); ++at) {
    const char c = name[at];
    if (c < '0' || c > '9' || row > kMaxRows) return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (row < 1 || row > kMaxRows || column > kMaxColumns) return std::nullopt;
  return CellRef{static_cast<int>(row), static_cast<int>(column)};
}

std::string cellName(CellRef cell) {
  std::string letters;
  for (int c = cell.column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters + std::to_string(cell.row);
}

std::string numberText(double value) {
  if (value == 0) return "0";  // no "-0"
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return {};
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  // "1e+20" -> "1E+20", "1e-07" -> "1E-7"
  std::string exponent = text.substr(e + 1);
  const char sign = exponent[0];
  exponent.erase(0, 1);
  while (exponent.size() > 1 && exponent[0] == '0') exponent.erase(0, 1);
  return text.substr(0, e) + "E" + sign + exponent;
}

std::optional<double> numberOfText(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  std::string_view body = digits;
  if (!body.empty() && body.front() == '-' && text.front() != '+') body.remove_prefix(1);
  // Only plain decimal forms: no "inf", "nan" or hexadecimal.
  if (body.empty() ||
      !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.')) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string serialDateTimeText(double serial) {
  // Serials before 1 March 1900 count the year 1900 as a leap year.
  double days = serial;
  if (serial >= 1 && serial < 60) days += 1;
  const expression::DateTime moment{days};
  std::optional<std::string> text;
  if (days >= 0 && days < 1) {
    text = expression::formatTime(moment);
  } else {
    text = expression::formatDateTime(moment);
  }
  return text ? *text : numberText(serial);
}

}  // namespace quillon::ops::workbook
