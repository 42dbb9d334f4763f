#include "powrel/powrel_plan.h"

#include <cstdio>
#include <vector>

namespace quillon::powrel {
namespace {

std::vector<std::string> fields(std::string_view text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    std::string field(text.substr(from, comma - from));
    while (!field.empty() && field.front() == ' ') field.erase(field.begin());
    while (!field.empty() && field.back() == ' ') field.pop_back();
    out.push_back(std::move(field));
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

// "H:MM" or "H:MM:SS".
bool readTime(const std::string& text, std::tm& tm) {
  int h = 0, m = 0, s = 0;
  char end = 0;
  const int n = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end);
  if (n == 2 || n == 3) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = n == 3 ? s : 0;
    return true;
  }
  return false;
}

// "YYYY/MM/DD" or "YYYY-MM-DD".
bool readDate(const std::string& text, std::tm& tm) {
  int y = 0, mo = 0, d = 0;
  char a = 0, b = 0, end = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c%d%c", &y, &a, &mo, &b, &d, &end) != 5) return false;
  if (a != b || (a != '/' && a != '-')) return false;
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31) return false;
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  return true;
}

}  // namespace

std::optional<Plan> planFor(std::string_view text, std::time_t now) {
  const std::vector<std::string> f = fields(text);
  Plan plan;
  if (f[0] == "ｽﾀﾝﾊﾞｲ" || f[0] == "スタンバイ") {
    plan.action = platform::PowerAction::Suspend;
  } else if (f[0] == "休止" || f[0] == "休　止") {
    plan.action = platform::PowerAction::Hibernate;
  } else {
    return std::nullopt;
  }
  if (f.size() == 1 || (f.size() == 2 && f[1].empty())) return plan;
  if (f.size() != 3) return std::nullopt;
  std::tm local{};
  localtime_r(&now, &local);
  std::tm at = local;
  if (!readTime(f[2], at)) return std::nullopt;
  at.tm_isdst = -1;
  if (f[1] == "毎日") {
    std::time_t wake = std::mktime(&at);
    if (wake <= now) {
      at = local;
      readTime(f[2], at);
      at.tm_mday += 1;
      at.tm_isdst = -1;
      wake = std::mktime(&at);
    }
    plan.wake = wake;
    return plan;
  }
  if (!readDate(f[1], at)) return std::nullopt;
  const int day = at.tm_mday;
  const std::time_t wake = std::mktime(&at);
  if (wake == -1 || at.tm_mday != day) return std::nullopt;  // 2月30日 and the like
  if (wake > now) plan.wake = wake;
  return plan;
}

std::string rtcwakeCommand(std::time_t wake) {
  return "rtcwake -m no -t " + std::to_string(static_cast<long long>(wake));
}

}  // namespace quillon::powrel
