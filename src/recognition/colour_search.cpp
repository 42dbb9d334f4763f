#include "recognition/colour_search.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "model/field_splitter.h"
#include "ops/value_destination.h"
#include "platform/cp932.h"

namespace quillon::recognition {
namespace {

std::optional<platform::Rgb> parseColourText(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  int digits[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits[i] = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      digits[i] = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      digits[i] = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
  }
  return platform::Rgb{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                       static_cast<std::uint8_t>(digits[2] * 16 + digits[3]),
                       static_cast<std::uint8_t>(digits[4] * 16 + digits[5])};
}

// A coordinate field: "!n" is `base` plus n.
int coordinate(std::string_view field, int base) {
  if (!field.empty() && field.front() == '!') return base + integerOr(field.substr(1), 0);
  return integerOr(field, 0);
}

}  // namespace

std::string colourTextOf(const std::optional<platform::Rgb>& pixel) {
  if (!pixel) return "FFFFFFFF";
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", pixel->r, pixel->g, pixel->b);
  return text;
}

std::optional<platform::Point> findColour(const platform::Image& image, const ColourQuery& q,
                                          const std::function<int(int count)>& randomIndex) {
  if (!q.colour || q.match < 0) return std::nullopt;
  // Only pixels of the picture can match: beyond it there is no colour.
  const int left = std::max(q.left, 0), top = std::max(q.top, 0);
  const int right = std::min(q.right, image.width - 1),
            bottom = std::min(q.bottom, image.height - 1);
  const std::uint8_t b = q.colour->b, g = q.colour->g, r = q.colour->r;
  std::vector<platform::Point> all;
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* row = image.bgra.data() + static_cast<std::size_t>(y) * image.width * 4;
    for (int x = left; x <= right; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      if (p[0] != b || p[1] != g || p[2] != r) continue;
      if (q.match == 0) {
        all.push_back({x, y});
      } else if (++count == q.match) {
        return platform::Point{x, y};
      }
    }
  }
  if (all.empty()) return std::nullopt;
  return all[static_cast<std::size_t>(randomIndex(static_cast<int>(all.size())))];
}

ColourSteps::ColourSteps(ColourStepServices services)
    : s_(std::move(services)), generator_(std::random_device{}()) {}

int ColourSteps::randomIndex(int count) {
  if (s_.randomIndex) return s_.randomIndex(count);
  return std::uniform_int_distribution<int>(0, count - 1)(generator_);
}

void ColourSteps::search(const ops::StepContext& context) {
  static const std::string nothing = cp932::sj("何もしない");
  static const std::string jump = cp932::sj("指定行にｼﾞｬﾝﾌﾟ");
  static const std::string label = cp932::sj("ﾗﾍﾞﾙ指定");
  const model::TDiv split(context.step.parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() <= 5) return;
  auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };

  ColourQuery q;
  const platform::Point pointer = s_.screen.pointerPosition();
  q.left = coordinate(f[0], pointer.x);
  q.top = coordinate(f[1], pointer.y);
  q.right = coordinate(f[2], q.left);
  q.bottom = coordinate(f[3], q.top);
  if (q.right < q.left || q.bottom < q.top) return;
  // One picture for the whole scan, without the pointer.
  platform::Image image = s_.screen.captureScreen().value_or(platform::Image{});
  if (image.bgra.size() !=
      static_cast<std::size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4) {
    image = {};
  }
  q.right = std::min(q.right, std::max(image.width, 0));
  q.bottom = std::min(q.bottom, std::max(image.height, 0));
  if (q.right < q.left || q.bottom < q.top) return;
  q.colour = parseColourText(f[4]);
  q.match = f.size() > 11 ? integerOr(f[11], 1) : 1;

  const auto found = findColour(image, q, [this](int count) { return randomIndex(count); });
  if (found) {
    if (f[5] == nothing) return;
    if (f[5] == jump) {
      jumpByRule(field(6), field(7), label, s_.jumps, context.player);
    } else if (s_.mouseAction) {
      s_.mouseAction(f[5], found->x, found->y);
    }
    return;
  }
  if (field(10).empty() || field(8) == nothing) return;
  if (field(8) == jump) {
    jumpByRule(field(9), field(10), label, s_.jumps, context.player);
  } else if (s_.mouseAction) {
    // Nothing was found, so the action stays where the step itself points.
    s_.mouseAction(field(8), context.step.x, context.step.y);
  }
}

void ColourSteps::get(std::string_view parameter) {
  const model::TDiv split(parameter, ',', model::TDiv::kExpandAll, s_.expander);
  const model::TArrStr& f = split.Fields();
  if (f.size() <= 2 || f[0].empty() || f[1].empty() || f[2].empty()) return;
  platform::Point at;
  if (f[0] == "9999" && f[1] == "9999") {
    at = s_.screen.pointerPosition();
  } else {
    at = {integerOr(f[0], 0), integerOr(f[1], 0)};
  }
  ops::ValueSinks(s_.clipboard, s_.variables)
      .store(colourTextOf(s_.screen.pixel(at.x, at.y)), f[2]);
}

void registerColourSteps(ops::ExecutorRegistry& registry, ColourSteps& steps) {
  registry.add(cp932::sj("ｶﾗｰｻｰﾁ"), [&steps](ops::StepContext& context) {
    steps.search(context);
    return ops::StepOutcome::Continue;
  });
  registry.add(cp932::sj("色取得"), [&steps](ops::StepContext& context) {
    steps.get(context.step.parameter);
    return ops::StepOutcome::Continue;
  });
}

}  // namespace quillon::recognition
