#include "recognition/capture_file_name.h"

#include <cstdio>

#include "platform/cp932.h"

namespace quillon::recognition {
namespace {

// Gives up rather than ask the file system for ever.
constexpr int kMaxSuffix = 99999;

std::string twoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

std::string timeStamp(CaptureNaming naming, const platform::LocalDateTime& t) {
  const std::string date = twoDigits(t.year) + twoDigits(t.month) + twoDigits(t.day);
  const std::string time = twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second);
  switch (naming) {
    case CaptureNaming::DateTime:
      return date + time;
    case CaptureNaming::Date:
      return date;
    default:
      return time;
  }
}

}  // namespace

CaptureNaming parseCaptureNaming(std::string_view field) {
  static const std::string kDateTime = cp932::sj("日時");
  static const std::string kDate = cp932::sj("日");
  static const std::string kTime = cp932::sj("時");
  if (field == kDateTime) return CaptureNaming::DateTime;
  if (field == kDate) return CaptureNaming::Date;
  if (field == kTime) return CaptureNaming::Time;
  return CaptureNaming::Keep;
}

std::optional<std::string> captureFileName(platform::Files& files, std::string_view path,
                                           CaptureNaming naming,
                                           const platform::LocalDateTime& now) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string folder(path.substr(0, slash + 1));
  const auto folderStat = files.stat(slash == 0 ? folder : folder.substr(0, slash));
  if (!folderStat || !folderStat->directory) return std::nullopt;

  const std::string_view name = path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot);
  const std::string base = naming == CaptureNaming::Keep
                               ? std::string(name.substr(0, name.size() - extension.size()))
                               : timeStamp(naming, now);

  if (base.empty() && extension.empty()) return std::nullopt;  // the path names only a folder

  std::string candidate = folder + base + std::string(extension);
  for (int n = 2; files.exists(candidate); ++n) {
    if (n > kMaxSuffix) return std::nullopt;
    candidate = folder + base + "(" + std::to_string(n) + ")" + std::string(extension);
  }
  return candidate;
}

}  // namespace quillon::recognition
