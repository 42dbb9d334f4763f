#pragma once
// The recognition tests of the image dialogs: one look for a step's template
// ("認識ﾃｽﾄ" of the step dialog) or up to ten for a condition's, then the
// place found outlined on the screen with a message saying what was found and
// whether the precision level accepts it. No mouse action, no jump.
#include <array>
#include <optional>
#include <string_view>

#include "platform/prompter.h"
#include "platform/screen_marker.h"
#include "recognition/image_step.h"

namespace quillon::recognition {

// One attempt of a condition's test; zeros for an attempt that was skipped.
struct AttemptRecord {
  int score = 0;
  int x = 0, y = 0;
  int width = 0, height = 0;
  bool verdict = false;
  friend bool operator==(const AttemptRecord&, const AttemptRecord&) = default;
};
using AttemptTable = std::array<AttemptRecord, 10>;

struct ImagePreviewServices {
  ImageRecogniser& recogniser;  // also brings a window target forward
  platform::Prompter& prompter;
  platform::ScreenMarker& marker;
};

class ImagePreview {
 public:
  explicit ImagePreview(ImagePreviewServices services) : s_(services) {}

  // A step's parameter (eleven fields); other field counts do nothing.
  void testStep(std::string_view parameter);
  // A condition's parameter (five fields); other field counts do nothing.
  void testCondition(std::string_view conditionParameter);

  // The condition test's attempts, in the order they were made.
  const AttemptTable& attempts() const { return attempts_; }

 private:
  void report(const MatchResult& found, const std::optional<platform::WindowId>& window);
  void reportNothingFound();

  ImagePreviewServices s_;
  AttemptTable attempts_{};
};

}  // namespace quillon::recognition
