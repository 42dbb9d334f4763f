#pragma once
// The capture step ("ｷｬﾌﾟﾁｬ"): a picture of the screen, the active window or a
// rectangle, optionally with the pointer, onto the clipboard or into a BMP or
// JPEG file.
#include <string_view>

#include "model/field_expander.h"
#include "platform/files.h"
#include "platform/image_clipboard.h"
#include "platform/screen.h"
#include "platform/timers.h"
#include "platform/windows.h"
#include "recognition/screen_capture.h"

namespace quillon::recognition {

struct CaptureServices {
  platform::Screen& screen;
  platform::Windows& windows;
  platform::Files& files;
  platform::Timers& timers;  // the time stamp of file names
  // Where clipboard captures go; none: they are dropped.
  platform::ImageClipboard* clipboard = nullptr;
  model::FieldExpander* expander = nullptr;
};

// Parameter, split at commas with every field fully expanded:
//   0 "ﾃﾞｽｸﾄｯﾌﾟ" the primary screen; "範囲指定;left;top;right;bottom" a
//     rectangle (a value that is not a number counts as 0; with fewer values
//     the rectangle of the last such step stays); anything else the active
//     window;
//   1 "あり" draws the pointer in;
//   2 "ｸﾘｯﾌﾟﾎﾞｰﾄﾞ", or a file path (CP932, "\" or "/");
//   3 "日時", "日" or "時" replace the file's base name by a time stamp;
//   4 for a ".jpg" path (any case) the JPEG quality: 1-99, otherwise 90; for
//     any other path the BMP depth 1, 4, 8, 15, 16, 24 or 32, otherwise 32,
//     the captured pixels as they are.
// A file goes into an existing folder only, under a free name ("(2)", "(3)",
// ... before the extension). Nothing is reported: a missing folder, a failed
// capture or write, or a clipboard that takes no pictures leave no trace.
class CaptureStep {
 public:
  explicit CaptureStep(const CaptureServices& services) : services_(services) {}

  void execute(std::string_view parameter);

 private:
  CaptureServices services_;
  CaptureEdges rectangle_;  // kept between steps
};

}  // namespace quillon::recognition
