#pragma once
// Where the capture step writes its file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/timers.h"

namespace quillon::recognition {

// What becomes of the base name of the path a capture step gives.
enum class CaptureNaming {
  Keep,
  DateTime,  // "日時": yymmddhhnnss
  Date,      // "日": yymmdd
  Time,      // "時": hhnnss
};

// The naming field of the step (CP932); anything else keeps the base name.
CaptureNaming parseCaptureNaming(std::string_view field);

// The file to write for a native `path`: its folder and extension, the base
// name kept or replaced by the time stamp, and while a file of that name
// exists, "(2)", "(3)", ... appended to the base name. nullopt when the
// path names no folder or the folder does not exist.
std::optional<std::string> captureFileName(platform::Files& files, std::string_view path,
                                           CaptureNaming naming,
                                           const platform::LocalDateTime& now);

}  // namespace quillon::recognition
