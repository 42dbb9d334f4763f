// Cell names, numbers and dates as the cells show them.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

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

namespace {

std::string columnLetters(long column) {
  std::string letters;
  for (long c = column; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters;
}

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
// The characters of names, numbers and references; a reference is one only
// where none of these follows it.
bool isNameChar(char c) {
  return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// One end of a reference: "$B$3", "B3", the "B" of "B:D", the "3" of "3:5".
enum class Part { Cell, Column, Row };
struct RefEnd {
  long column = 0, row = 0;
  bool columnFixed = false, rowFixed = false;
};

std::optional<RefEnd> readEnd(std::string_view f, std::size_t& at, Part part) {
  std::size_t i = at;
  RefEnd end;
  if (part != Part::Row) {
    if (i < f.size() && f[i] == '$') {
      end.columnFixed = true;
      ++i;
    }
    std::size_t letters = 0;
    for (; i < f.size() && isLetter(f[i]); ++i) {
      if (++letters > 3) return std::nullopt;
      end.column = end.column * 26 + ((f[i] | 0x20) - 'a' + 1);
    }
    if (letters == 0 || end.column > kMaxColumns) return std::nullopt;
  }
  if (part != Part::Column) {
    if (i < f.size() && f[i] == '$') {
      end.rowFixed = true;
      ++i;
    }
    std::size_t digits = 0;
    for (; i < f.size() && isDigit(f[i]); ++i) {
      if (++digits > 7) return std::nullopt;
      end.row = end.row * 10 + (f[i] - '0');
    }
    if (digits == 0 || end.row < 1 || end.row > kMaxRows) return std::nullopt;
  }
  at = i;
  return end;
}

// The reference starting at `at` ("B3", "B3:D5", "B:D", "3:5"), `at` moved
// past it; nullopt for a name, a function, a number or a sheet name.
std::optional<std::string> movedReference(std::string_view f, std::size_t& at, int rows,
                                          int columns) {
  for (const Part part : {Part::Cell, Part::Column, Part::Row}) {
    std::size_t i = at;
    std::vector<RefEnd> ends;
    if (const std::optional<RefEnd> first = readEnd(f, i, part)) ends.push_back(*first);
    if (ends.empty()) continue;
    if (i < f.size() && f[i] == ':') {
      std::size_t j = i + 1;
      if (const std::optional<RefEnd> second = readEnd(f, j, part)) {
        ends.push_back(*second);
        i = j;
      }
    }
    // Whole columns and rows come as ranges only.
    if (part != Part::Cell && ends.size() != 2) continue;
    if (i < f.size() && (isNameChar(f[i]) || f[i] == '(' || f[i] == '!')) continue;
    std::string out;
    for (RefEnd& end : ends) {
      if (part != Part::Row && !end.columnFixed) end.column += columns;
      if (part != Part::Column && !end.rowFixed) end.row += rows;
      const bool off = (part != Part::Row && (end.column < 1 || end.column > kMaxColumns)) ||
                       (part != Part::Column && (end.row < 1 || end.row > kMaxRows));
      if (off) {
        at = i;
        return "#REF!";
      }
      if (!out.empty()) out += ':';
      if (part != Part::Row) out += (end.columnFixed ? "$" : "") + columnLetters(end.column);
      if (part != Part::Column) out += (end.rowFixed ? "$" : "") + std::to_string(end.row);
    }
    at = i;
    return out;
  }
  return std::nullopt;
}

}  // namespace

std::string cellName(CellRef cell) {
  return columnLetters(cell.column) + std::to_string(cell.row);
}

std::string shiftedFormula(std::string_view f, int rows, int columns) {
  std::string out;
  out.reserve(f.size());
  for (std::size_t i = 0; i < f.size();) {
    const char c = f[i];
    std::size_t end = i + 1;
    if (c == '"' || c == '\'') {
      // A string or a quoted sheet name; a doubled quote is two in a row.
      const std::size_t close = f.find(c, i + 1);
      end = close == std::string_view::npos ? f.size() : close + 1;
    } else if (c == '[') {
      // A book index or a table's column names, nested.
      for (int depth = 1; end < f.size() && depth > 0; ++end) {
        depth += f[end] == '[' ? 1 : f[end] == ']' ? -1 : 0;
      }
    } else if (isNameChar(c)) {
      if (std::optional<std::string> moved = movedReference(f, i, rows, columns)) {
        out += *moved;
        continue;
      }
      while (end < f.size() && isNameChar(f[end])) ++end;
    }
    out.append(f.substr(i, end - i));
    i = end;
  }
  return out;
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
