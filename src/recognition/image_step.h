#pragma once
// Image recognition ("画認識"): find a template picture on the screen or in a
// window, then act on it with the mouse, jump, or do nothing; and the image
// conditions "!" and "#", which only ask whether the template is there.
//
// Step parameter, eleven fields split at commas, each fully expanded:
//   0 template path; 1 target kind "S", "T", "C" or "TC"; 2 target text;
//   3 when recognised: "N" nothing, "J" jump, else a mouse action name;
//   4, 5 the action's offsets from the template's top-left (half its size,
//     rounded to even, when not integers), or the jump's list ("4": a label)
//     and line or label name;
//   6 when not recognised: "J" jump with 7 (list) and 8 (line), else nothing;
//   9 method selector 1-3 (2 when not an integer); 10 precision level (20).
// Condition parameter: fields 0-2 as above, 3 selector, 4 level.
// Recognised: the target was captured and the score is at least the level
// (and not -1).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/field_expander.h"
#include "model/field_splitter.h"
#include "ops/executor_registry.h"
#include "ops/mouse_executor.h"
#include "ops/step_executors.h"
#include "ops/variable_table.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "recognition/image_matcher.h"
#include "recognition/image_step_actions.h"
#include "recognition/image_test.h"
#include "recognition/template_match.h"

namespace quillon::recognition {

struct ImageStepServices {
  platform::Screen& screen;
  platform::Windows& windows;
  platform::Files& files;
  ops::VariableTable& variables;  // "!ERROR_CODE!" of a condition's missing template
  model::FieldExpander* expander = nullptr;
  // Performs a mouse action (its name, CP932) at a screen point.
  std::function<void(std::string_view action, int x, int y)> mouseAction = {};
  JumpTable jumps = {};
  // Writes one line to the run log.
  std::function<void(const std::string& line)> writeLog = {};
  // The program's main window, brought forward before a window target is.
  std::optional<platform::WindowId> mainWindow = std::nullopt;
};

// One recognition of a template.
struct Recognition {
  bool captured = false;
  bool templateFound = false;
  MatchResult match;  // position on the screen
  bool recognised = false;
  std::optional<platform::WindowId> window;
};

class ImageRecogniser : public ImageTest {
 public:
  explicit ImageRecogniser(ImageStepServices services);
  ~ImageRecogniser() override;

  // The conditions "!" and "#". A missing template sets "!ERROR_CODE!" to
  // "ERROR_FILE_NOT_FOUND" and logs it; the condition then ends as on its
  // time-out.
  ImageTestResult test(std::string_view conditionParameter) override;

  // A "画認識" step; a jump sets the player's jump-taken flag.
  void runStep(std::string_view parameter, ops::PlayerServices& player);

  // Looks for the template at `path` (CP932, as the step writes it).
  Recognition recognise(std::string_view path, std::string_view kind, std::string_view text,
                        int selector, int level);

  // The fields of a condition's parameter (kConditionFields) or a step's
  // (kStepFields), split and fully expanded; nullopt for another count.
  static constexpr std::size_t kConditionFields = 5, kStepFields = 11;
  std::optional<model::TArrStr> fieldsOf(std::string_view parameter, std::size_t count) const;
  // Looks for what such fields name; their last two are the selector and
  // the level (2 and 20 when not integers).
  Recognition recognise(const model::TArrStr& fields);

  // A window target before it is acted on: the program's main window first
  // (not restored), then the target (restored when minimised).
  void bringForward(platform::WindowId window);

 private:
  ImageStepServices s_;
  // From the matcher module, on the first recognition.
  bool matcherTried_ = false;
  std::unique_ptr<ImageMatcher> matcher_;
};

// The mouse executor as the recognisers' mouse action.
std::function<void(std::string_view, int, int)> mouseActionOf(ops::MouseExecutor& mouse);

// Gives "画認識" its executor; `recogniser` must outlive the registry's use.
void registerImageStep(ops::ExecutorRegistry& registry, ImageRecogniser& recogniser);

}  // namespace quillon::recognition
