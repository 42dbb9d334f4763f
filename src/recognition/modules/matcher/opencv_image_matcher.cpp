// The image matcher through OpenCV, as the matcher module.
#include <map>

#include "recognition/image_matcher.h"
#include "recognition/image_step_target.h"
#include "recognition/template_match_fast.h"
#include "recognition/template_match_images.h"

namespace quillon::recognition {
namespace {

class OpenCvImageMatcher final : public ImageMatcher {
 public:
  explicit OpenCvImageMatcher(const ImageMatcherServices& services) : s_(services) {}

  TargetMatch match(const std::string& path, std::string_view kind, std::string_view text,
                    int selector, int level) override {
    TargetMatch found;
    const TargetCapture target = captureTarget(kind, text, s_.screen, s_.windows, &capture_);
    found.captured = target.captured;
    found.window = target.window;
    if (!found.captured) return found;
    const MatchMethod method = methodOfSelector(selector);
    const auto templ = loadTemplate(path);
    if (!templ) return found;
    found.match = unusableMatch(templ->cols, templ->rows);
    const cv::Mat& capture = target.pixels;
    // A template larger than the picture cannot be located in it.
    if (capture.empty() || templ->cols > capture.cols || templ->rows > capture.rows) return found;
    found.match = scoreMatch(method, level, search_.search(capture, *templ, method), templ->cols,
                             templ->rows);
    found.match.x += target.left;
    found.match.y += target.top;
    return found;
  }

 private:
  // The decoded template at a native path; nullopt when it cannot be read.
  std::optional<cv::Mat> loadTemplate(const std::string& path) {
    const auto stat = s_.files.stat(path);
    if (!stat || stat->directory) return std::nullopt;
    const auto cached = templates_.find(path);
    if (cached != templates_.end() && cached->second.stat.size == stat->size &&
        cached->second.stat.modifiedNs == stat->modifiedNs) {
      return cached->second.pixels;
    }
    const auto bytes = s_.files.readAll(path);
    if (!bytes) return std::nullopt;
    auto pixels = decodeTemplate(*bytes.value);
    if (!pixels) return std::nullopt;
    templates_[path] = {*stat, *pixels};
    return pixels;
  }

  ImageMatcherServices s_;
  TemplateSearch search_;
  // The screen or window is captured into this, again and again.
  cv::Mat capture_;
  struct CachedTemplate {
    platform::FileStat stat;
    cv::Mat pixels;
  };
  std::map<std::string, CachedTemplate> templates_;
};

}  // namespace
}  // namespace quillon::recognition

extern "C" __attribute__((visibility("default"))) quillon::recognition::ImageMatcher*
QUILLON_MATCHER_MODULE_ENTRY(const quillon::recognition::ImageMatcherServices& services) {
  return new quillon::recognition::OpenCvImageMatcher(services);
}
