#include "recognition/image_preview.h"

#include <string>
#include <utility>

#include "platform/cp932.h"

namespace quillon::recognition {
namespace {

constexpr int kConditionAttempts = 10;
// A condition's test stops early at an attempt with exactly this score.
constexpr int kGoodEnough = 20;

std::string foundText(const MatchResult& found) {
  std::string text =
      cp932::sj("横=") + std::to_string(found.x) + cp932::sj(", 縦=") + std::to_string(found.y);
  if (found.verdict) {
    return text + cp932::sj(" にこの画像を見つけました。\r\n\r\n認識判定結果： ○(認識あり)");
  }
  return text +
         cp932::sj(
             " にこの画像を見つけましたが、設定した精度ﾚﾍﾞﾙを下回るため「認識なし」扱いになり"
             "ます。\r\n「認識あり」扱いにする場合は精度ﾚﾍﾞﾙを下げてください。\r\n\r\n"
             "認識判定結果： ×(認識なし)");
}

void tell(platform::Prompter& prompter, std::string text) {
  platform::MessageBoxRequest request;
  request.text = std::move(text);
  prompter.messageBox(request);
}

}  // namespace

void ImagePreview::testStep(std::string_view parameter) {
  const auto fields = s_.recogniser.fieldsOf(parameter, ImageRecogniser::kStepFields);
  if (!fields) return;
  const Recognition r = s_.recogniser.recognise(*fields);
  if (r.captured && r.match.score >= 0) {
    report(r.match, r.window);
  } else {
    reportNothingFound();
  }
}

void ImagePreview::testCondition(std::string_view conditionParameter) {
  const auto fields = s_.recogniser.fieldsOf(conditionParameter, ImageRecogniser::kConditionFields);
  if (!fields) return;
  const model::TArrStr& f = *fields;
  attempts_ = {};
  // Attempts that captured nothing keep their zeros in the table but are never
  // taken as the best: a zero there would report a find at 0,0 that no
  // attempt made.
  std::array<bool, kConditionAttempts> captured{};
  bool lastCaptured = false;
  std::optional<platform::WindowId> window;
  for (int i = 0; i < kConditionAttempts; ++i) {
    const Recognition r = s_.recogniser.recognise(f);
    if (!r.templateFound) {
      if (i == 0) {
        tell(s_.prompter, cp932::sj("画像'") + f[0] + cp932::sj("'が見つかりません"));
        return;
      }
      lastCaptured = false;
      continue;
    }
    lastCaptured = r.captured;
    if (!r.captured) continue;
    captured[i] = true;
    window = r.window;
    const MatchResult& m = r.match;
    attempts_[i] = {m.score, m.x, m.y, m.width, m.height, m.verdict};
    if (m.score == kGoodEnough) break;
  }
  // The highest score; among equal ones the latest attempt.
  std::optional<int> best;
  for (int i = 0; i < kConditionAttempts; ++i) {
    if (captured[i] && (!best || attempts_[i].score >= attempts_[*best].score)) best = i;
  }
  if (!best || !lastCaptured || attempts_[*best].score < 0) {
    reportNothingFound();
    return;
  }
  const AttemptRecord& a = attempts_[*best];
  report({.score = a.score,
          .verdict = a.verdict,
          .x = a.x,
          .y = a.y,
          .width = a.width,
          .height = a.height},
         window);
}

void ImagePreview::report(const MatchResult& found,
                          const std::optional<platform::WindowId>& window) {
  if (window) s_.recogniser.bringForward(*window);
  s_.marker.show({found.x, found.y, found.width, found.height});
  tell(s_.prompter, foundText(found));
  s_.marker.hide();
}

void ImagePreview::reportNothingFound() {
  tell(s_.prompter, cp932::sj("画像を検出できませんでした。\r\n\r\n検出判定結果： ×(未検出)\r\n"));
}

}  // namespace quillon::recognition
