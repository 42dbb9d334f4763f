#include "ops/date_time_text.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "platform/cp932.h"

namespace quillon::ops {
namespace {

using platform::LocalDateTime;

constexpr std::int64_t kMsPerDay = 86'400'000;

// The system's own formats, as a Japanese desktop sets them.
constexpr std::string_view kShortDate = "yyyy/mm/dd";
constexpr std::string_view kShortTime = "h:nn";
constexpr std::string_view kLongTime = "h:nn:ss";

const std::string& longDateFormat() {
  static const std::string format = cp932::sj("yyyy\"年\"m\"月\"d\"日\"");
  return format;
}

const std::string& dayName(int dayOfWeek, bool longName) {
  static const auto names = [] {
    std::array<std::string, 7> shortNames, longNames;
    const char* const kDays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
      shortNames[i] = cp932::sj(kDays[i]);
      longNames[i] = shortNames[i] + cp932::sj("曜日");
    }
    return std::array{shortNames, longNames};
  }();
  return names[longName ? 1 : 0][static_cast<std::size_t>(dayOfWeek) % 7];
}

std::string monthName(int month) {
  static const std::string suffix = cp932::sj("月");
  return std::to_string(month) + suffix;
}

std::chrono::sys_days daysOf(const LocalDateTime& t) {
  using namespace std::chrono;
  return sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} /
                  day{static_cast<unsigned>(t.day)}};
}

std::int64_t msSinceEpoch(const LocalDateTime& t) {
  const std::int64_t days = daysOf(t).time_since_epoch().count();
  return days * kMsPerDay + ((t.hour * 60LL + t.minute) * 60 + t.second) * 1000 + t.millisecond;
}

LocalDateTime fromMs(std::int64_t ms) {
  using namespace std::chrono;
  std::int64_t days = ms / kMsPerDay;
  std::int64_t rest = ms % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  const sys_days date{std::chrono::days{days}};
  const year_month_day ymd{date};
  LocalDateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(rest / 3'600'000);
  t.minute = static_cast<int>(rest / 60'000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  t.dayOfWeek = static_cast<int>(weekday{date}.c_encoding());
  return t;
}

bool validDate(int y, int m, int d) {
  using namespace std::chrono;
  if (y < 1 || y > 9999) return false;
  return year_month_day{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}}
      .ok();
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool startsWithIgnoreCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (upper(text[at + i]) != word[i]) return false;
  }
  return true;
}

// One formatting run. The 12-hour clock, once chosen by a marker, holds for
// the rest of the text, sub-formats included.
class Formatter {
 public:
  explicit Formatter(const LocalDateTime& t) : t_(t) {}

  std::string run(std::string_view pattern) {
    append(pattern);
    return std::move(out_);
  }

 private:
  void number(int value, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "%.*d", digits, value);
    out_ += text;
  }

  // Whether the text after the hour letters holds a marker before the next
  // hour or marker letter outside quotes.
  static bool markerFollows(std::string_view rest) {
    bool quoted = false;
    for (std::size_t i = 0; i < rest.size(); i += cp932::charLength(rest, i)) {
      const char c = rest[i];
      if (c == '\'' || c == '"') {
        quoted = !quoted;
      } else if (!quoted && (c == 'A' || c == 'a')) {
        return startsWithIgnoreCase(rest, i, "AM/PM") || startsWithIgnoreCase(rest, i, "A/P") ||
               startsWithIgnoreCase(rest, i, "AMPM");
      } else if (c == 'H' || c == 'h') {
        return false;
      }
    }
    return false;
  }

  void append(std::string_view f) {
    char lastToken = ' ';
    std::size_t i = 0;
    while (i < f.size()) {
      const char start = f[i];
      if (cp932::isLeadByte(static_cast<unsigned char>(start))) {
        const std::size_t length = cp932::charLength(f, i);
        out_.append(f.substr(i, length));
        i += length;
        continue;
      }
      const std::size_t at = i++;
      auto count = [&] {
        while (i < f.size() && f[i] == start) ++i;
        return static_cast<int>(i - at);
      };
      char token = upper(start);
      if (token >= 'A' && token <= 'Z') {
        if (token == 'M' && lastToken == 'H') token = 'N';
        lastToken = token;
      }
      switch (token) {
        case 'Y':
          if (count() <= 2) {
            number(t_.year % 100, 2);
          } else {
            number(t_.year, 4);
          }
          break;
        case 'M':
          switch (const int n = count()) {
            case 1:
            case 2:
              number(t_.month, n);
              break;
            default:
              out_ += monthName(t_.month);
          }
          break;
        case 'D':
          switch (const int n = count()) {
            case 1:
            case 2:
              number(t_.day, n);
              break;
            case 3:
            case 4:
              out_ += dayName(t_.dayOfWeek, n == 4);
              break;
            case 5:
              append(kShortDate);
              break;
            default:
              append(longDateFormat());
          }
          break;
        case 'H': {
          const int n = std::min(count(), 2);
          if (markerFollows(f.substr(i))) twelveHour_ = true;
          int hour = t_.hour;
          if (twelveHour_) hour = hour == 0 ? 12 : (hour > 12 ? hour - 12 : hour);
          number(hour, n);
          break;
        }
        case 'N':
          number(t_.minute, std::min(count(), 2));
          break;
        case 'S':
          number(t_.second, std::min(count(), 2));
          break;
        case 'Z':
          number(t_.millisecond, std::min(count(), 3));
          break;
        case 'T':
          append(count() == 1 ? kShortTime : kLongTime);
          break;
        case 'C':
          count();
          append(kShortDate);
          if (t_.hour != 0 || t_.minute != 0 || t_.second != 0) {
            out_ += ' ';
            append(kLongTime);
          }
          break;
        case 'A':
          i += marker(f, at);
          break;
        case '"':
        case '\'': {
          const std::size_t from = i;
          while (i < f.size() && f[i] != start) i += cp932::charLength(f, i);
          out_.append(f.substr(from, i - from));
          if (i < f.size()) ++i;
          break;
        }
        default:
          out_ += start;
      }
    }
  }

  // The marker or day name that starts at `at` with "A" or "a"; answers how
  // many bytes after the first it used.
  std::size_t marker(std::string_view f, std::size_t at) {
    const bool pm = t_.hour >= 12;
    if (startsWithIgnoreCase(f, at, "AM/PM")) {
      // The marker keeps the case it is written in.
      out_.append(f.substr(at + (pm ? 3 : 0), 2));
      twelveHour_ = true;
      return 4;
    }
    if (startsWithIgnoreCase(f, at, "A/P")) {
      out_.append(f.substr(at + (pm ? 2 : 0), 1));
      twelveHour_ = true;
      return 2;
    }
    if (startsWithIgnoreCase(f, at, "AMPM")) {
      static const std::string am = cp932::sj("午前"), pmText = cp932::sj("午後");
      out_ += pm ? pmText : am;
      twelveHour_ = true;
      return 3;
    }
    if (startsWithIgnoreCase(f, at, "AAAA")) {
      out_ += dayName(t_.dayOfWeek, true);
      return 3;
    }
    if (startsWithIgnoreCase(f, at, "AAA")) {
      out_ += dayName(t_.dayOfWeek, false);
      return 2;
    }
    out_ += f[at];
    return 0;
  }

  const LocalDateTime& t_;
  std::string out_;
  bool twelveHour_ = false;
};

// The reader of date-time texts, one position at a time.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : s_(text) {}

  bool atEnd() const { return pos_ >= s_.size(); }
  void rewind(std::size_t pos) { pos_ = pos; }
  void blanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  bool character(char c) {
    blanks();
    if (pos_ >= s_.size() || s_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  bool word(std::string_view w) {
    blanks();
    if (!startsWithIgnoreCase(s_, pos_, w)) return false;
    pos_ += w.size();
    return true;
  }
  // Up to nine digits; `digits` tells how many there were.
  std::optional<int> number(int* digits = nullptr) {
    blanks();
    const std::size_t from = pos_;
    int value = 0;
    while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && pos_ - from < 9) {
      value = value * 10 + (s_[pos_++] - '0');
    }
    if (pos_ == from) return std::nullopt;
    if (digits) *digits = static_cast<int>(pos_ - from);
    return value;
  }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

struct Date {
  int year, month, day;
};
struct Time {
  int hour, minute, second, millisecond;
};

std::optional<Date> scanDate(Scanner& s, int currentYear) {
  int yearDigits = 4;
  const std::optional<int> first = s.number(&yearDigits);
  if (!first || !s.character('/')) return std::nullopt;
  const std::optional<int> second = s.number();
  if (!second) return std::nullopt;
  Date date{currentYear, *first, *second};
  if (s.character('/')) {
    const std::optional<int> third = s.number();
    if (!third) return std::nullopt;
    date = {*first, *second, *third};
    if (yearDigits <= 2) {
      const int base = currentYear - 50;
      date.year += base / 100 * 100;
      if (date.year < base) date.year += 100;
    }
  }
  if (!validDate(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

std::optional<int> scanMarker(Scanner& s) {
  if (s.word("AM")) return 0;
  if (s.word("PM")) return 12;
  return std::nullopt;
}

std::optional<Time> scanTime(Scanner& s) {
  std::optional<int> base = scanMarker(s);
  const std::optional<int> hour = s.number();
  if (!hour) return std::nullopt;
  Time time{*hour, 0, 0, 0};
  if (s.character(':')) {
    const std::optional<int> minute = s.number();
    if (!minute) return std::nullopt;
    time.minute = *minute;
    if (s.character(':')) {
      const std::optional<int> second = s.number();
      if (!second) return std::nullopt;
      time.second = *second;
      if (s.character('.')) {
        const std::optional<int> ms = s.number();
        if (!ms) return std::nullopt;
        time.millisecond = *ms;
      }
    }
  }
  if (!base) base = scanMarker(s);
  if (base) {
    if (time.hour == 0 || time.hour > 12) return std::nullopt;
    time.hour = time.hour % 12 + *base;
  }
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.millisecond > 999) {
    return std::nullopt;
  }
  return time;
}

LocalDateTime combine(const Date& date, const Time& time) {
  LocalDateTime t{date.year,   date.month,  date.day,        time.hour,
                  time.minute, time.second, time.millisecond};
  return fromMs(msSinceEpoch(t));
}

}  // namespace

std::string formatDateTime(std::string_view pattern, const LocalDateTime& moment) {
  LocalDateTime t = moment;
  if (validDate(t.year, t.month, t.day)) t.dayOfWeek = fromMs(msSinceEpoch(t)).dayOfWeek;
  return Formatter(t).run(pattern);
}

std::optional<LocalDateTime> parseDateTime(std::string_view text, int currentYear) {
  Scanner s(text);
  if (const std::optional<Date> date = scanDate(s, currentYear)) {
    s.blanks();
    if (s.atEnd()) return combine(*date, Time{0, 0, 0, 0});
    if (const std::optional<Time> time = scanTime(s)) {
      s.blanks();
      if (s.atEnd()) return combine(*date, *time);
    }
  }
  s.rewind(0);
  if (const std::optional<Time> time = scanTime(s)) {
    s.blanks();
    if (s.atEnd()) return combine(Date{1899, 12, 30}, *time);
  }
  return std::nullopt;
}

LocalDateTime addMinutes(const LocalDateTime& moment, std::int64_t minutes) {
  return fromMs(msSinceEpoch(moment) + minutes * 60'000);
}

}  // namespace quillon::ops
