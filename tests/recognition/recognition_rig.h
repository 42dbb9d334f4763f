#pragma once
// Runs image recognition and colour steps through the executor registry on a
// screen that shows a given picture, recording the mouse actions and jumps
// the steps ask for.
#include <map>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <utility>
#include <vector>

#include "model/macro_settings.h"
#include "ops/executor_registry.h"
#include "ops/key_text_sender.h"
#include "ops/mouse_executor.h"
#include "ops/placeholders.h"
#include "ops/substitution.h"
#include "ops/text_paste.h"
#include "ops/variable_table.h"
#include "platform/cp932.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_files.h"
#include "recognition/colour_search.h"
#include "recognition/image_step.h"
#include "recognition/picture_screen.h"
#include "support/synthetic_desktop.h"

namespace quillon::recognition::testing {

class JumpRecorder : public ops::PlayerServices {
 public:
  void jump(const std::string& parameter) override { jumps.push_back(parameter); }
  void setJumpTaken() override { ++jumpTaken; }
  void endRepeatListEarly() override {}
  void stop() override {}
  void writeLog(const std::string& line) override { log.push_back(line); }
  void holdForDialog() override {}
  void releaseAfterDialog() override {}

  std::vector<std::string> jumps;
  int jumpTaken = 0;
  std::vector<std::string> log;
};

class NoKeys : public ops::KeyTextSender {
 public:
  void send(std::string_view, int) override {}
};

struct MouseCall {
  std::string action;
  int x, y;
  friend bool operator==(const MouseCall&, const MouseCall&) = default;
};

struct RecognitionRig {
  explicit RecognitionRig(cv::Mat picture = syntheticDesktop())
      : screen(std::move(picture), desk.windows) {}

  // Runs one step: `tag` and `parameter` in UTF-8.
  void run(const char* tag, const std::string& parameter, int x = 0, int y = 0) {
    step.kindTag = cp932::sj(tag);
    step.parameter = cp932::sj(parameter);
    step.x = x;
    step.y = y;
    ops::StepContext context{step, model::ListKind::Repeat, 0, false, player};
    registry.execute(step.kindTag, context);
  }
  // Stores `image` as a PNG file at `path`.
  void saveTemplate(const std::string& path, const cv::Mat& image) {
    std::vector<uchar> png;
    cv::imencode(".png", image, png);
    files.writeAtomically(path, std::string(png.begin(), png.end()));
  }
  std::string variable(std::string_view name) const {
    const ops::THensu* entry = variables.find(name);
    return entry ? entry->value : "<undefined>";
  }

  platform::sim::SimDesktop desk;
  PictureScreen screen;
  platform::sim::SimFiles files;
  model::MacroSettings settings;
  ops::MouseExecutor mouse{desk.input, desk.screen, desk.clock, settings};
  NoKeys keys;
  ops::TextPaste paste{desk.clipboard, keys, desk.clock, settings};
  ops::VariableTable variables;
  ops::Placeholders placeholders{desk.system};
  ops::Substituter substituter{variables, desk.clipboard, placeholders};
  ops::ExecutorRegistry registry{mouse, paste, &substituter};
  JumpRecorder player;
  model::StepColumns step;
  std::vector<MouseCall> mouseCalls;
  std::map<std::string, LabelPlace> labels;
  int listLength = 10;
  JumpTable jumps{[this](std::string_view name) -> std::optional<LabelPlace> {
                    const auto it = labels.find(std::string(name));
                    if (it == labels.end()) return std::nullopt;
                    return it->second;
                  },
                  [this](int) { return listLength; }};
  std::function<void(std::string_view, int, int)> recordMouse = [this](std::string_view a, int x,
                                                                       int y) {
    mouseCalls.push_back({std::string(a), x, y});
  };
};

}  // namespace quillon::recognition::testing
