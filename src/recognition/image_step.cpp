#include "recognition/image_step.h"

#include <cstdio>
#include <utility>

#include "model/field_splitter.h"
#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/native_path.h"

namespace quillon::recognition {

ImageRecogniser::ImageRecogniser(ImageStepServices services) : s_(std::move(services)) {}

// The matcher's objects live in the module's code, which stays loaded.
ImageRecogniser::~ImageRecogniser() = default;

Recognition ImageRecogniser::recognise(std::string_view path, std::string_view kind,
                                       std::string_view text, int selector, int level) {
  Recognition r;
  const std::string native = platform::nativePath(path);
  r.templateFound = s_.files.exists(native);
  // Without a template there is nothing to look for: no capture either.
  if (!r.templateFound) return r;
  if (!matcherTried_) {
    matcherTried_ = true;
    std::string error;
    matcher_ = loadImageMatcher({s_.screen, s_.windows, s_.files}, error);
    if (!matcher_) std::fprintf(stderr, "Stavo: images cannot be recognised: %s\n", error.c_str());
  }
  if (!matcher_) return r;
  const TargetMatch found = matcher_->match(native, kind, text, selector, level);
  r.captured = found.captured;
  r.window = found.window;
  r.match = found.match;
  r.recognised = r.captured && r.match.score >= 0 && r.match.score >= level;
  return r;
}

std::optional<model::TArrStr> ImageRecogniser::fieldsOf(std::string_view parameter,
                                                        std::size_t count) const {
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  if (split.Fields().size() != count) return std::nullopt;
  return split.Fields();
}

Recognition ImageRecogniser::recognise(const model::TArrStr& f) {
  const std::size_t n = f.size();
  return recognise(f[0], f[1], f[2], integerOr(f[n - 2], 2), integerOr(f[n - 1], 20));
}

ImageTestResult ImageRecogniser::test(std::string_view conditionParameter) {
  const auto fields = fieldsOf(conditionParameter, kConditionFields);
  if (!fields) return ImageTestResult::NotRecognised;
  const model::TArrStr& f = *fields;
  const Recognition r = recognise(f);
  if (!r.templateFound) {
    s_.variables.setErrorCode("ERROR_FILE_NOT_FOUND");
    if (s_.writeLog) s_.writeLog("!ERROR_CODE!=ERROR_FILE_NOT_FOUND " + f[0]);
    return ImageTestResult::TemplateMissing;
  }
  return r.recognised ? ImageTestResult::Recognised : ImageTestResult::NotRecognised;
}

void ImageRecogniser::runStep(std::string_view parameter, ops::PlayerServices& player) {
  const auto fields = fieldsOf(parameter, kStepFields);
  if (!fields) return;
  const model::TArrStr& f = *fields;
  const Recognition r = recognise(f);
  if (!r.recognised) {
    if (platform::sameName(f[6], "J")) jumpByRule(f[7], f[8], "4", s_.jumps, player);
    return;
  }
  if (platform::sameName(f[3], "N")) return;
  if (platform::sameName(f[3], "J")) {
    jumpByRule(f[4], f[5], "4", s_.jumps, player);
    return;
  }
  if (r.window) bringForward(*r.window);
  const int x = r.match.x + integerOr(f[4], halfRoundedToEven(r.match.width));
  const int y = r.match.y + integerOr(f[5], halfRoundedToEven(r.match.height));
  if (s_.mouseAction) s_.mouseAction(f[3], x, y);
}

void ImageRecogniser::bringForward(platform::WindowId window) {
  if (s_.mainWindow) s_.windows.forceForeground(*s_.mainWindow, false);
  s_.windows.forceForeground(window, true);
}

std::function<void(std::string_view, int, int)> mouseActionOf(ops::MouseExecutor& mouse) {
  return [&mouse](std::string_view action, int x, int y) { mouse.act(action, x, y); };
}

void registerImageStep(ops::ExecutorRegistry& registry, ImageRecogniser& recogniser) {
  registry.add(cp932::sj("画認識"), [&recogniser](ops::StepContext& context) {
    recogniser.runStep(context.step.parameter, context.player);
    return ops::StepOutcome::Continue;
  });
}

}  // namespace quillon::recognition
