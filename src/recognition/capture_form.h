#pragma once
// What the capture dialog `TfrmScrCap` ("ｷｬﾌﾟﾁｬｵﾌﾟｼｮﾝ") shows and writes
// for a "ｷｬﾌﾟﾁｬ" step, without widgets. Texts are CP932.
#include <string>
#include <string_view>
#include <vector>

#include "recognition/image_search_form.h"

namespace quillon::recognition {

enum class CaptureArea { Desktop, ActiveWindow, Rectangle };

// The depth entries of "色数(bmpのみ)："; index 0 keeps the screen's.
const std::vector<std::string>& captureDepthCaptions();
inline constexpr int kMaxCaptureCoordinate = 9999;
inline constexpr int kMaxQuality = 100;

class CaptureForm {
 public:
  void load(std::string_view stored);

  CaptureArea area = CaptureArea::Desktop;
  int left = 0, top = 0, right = 0, bottom = 0;
  bool cursor = false;
  bool toFile = false;
  std::string path;  // commas plain
  bool timeStamp = false;
  int depth = 0;  // index into captureDepthCaptions()
  int quality = kMaxQuality;

  // Refused for a rectangle whose start is not above and left of its end.
  ComposedText compose() const;
};

}  // namespace quillon::recognition
