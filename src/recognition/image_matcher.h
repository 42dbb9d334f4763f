#pragma once
// The part of image recognition that needs OpenCV: capturing the target,
// decoding the template and searching for it. The program has it as the
// matcher module, loaded by the first image step or condition: OpenCV and
// the numeric libraries it brings (LAPACK, BLAS, TBB, the Fortran runtime)
// cost nothing to a macro that recognises no image.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/screen.h"
#include "platform/windows.h"
#include "recognition/template_match.h"

#define QUILLON_MATCHER_MODULE_ENTRY quillon_create_image_matcher

namespace quillon::recognition {

inline constexpr const char* kMatcherModuleFile = "libquillon_matcher.so";

struct ImageMatcherServices {
  platform::Screen& screen;
  platform::Windows& windows;
  platform::Files& files;
};

struct TargetMatch {
  bool captured = false;
  MatchResult match;  // score -1 when the template could not be read or located
  std::optional<platform::WindowId> window;
};

class ImageMatcher {
 public:
  virtual ~ImageMatcher() = default;
  // Captures the target (see captureTarget) and looks in it for the template
  // at the native path `path`; the match's position is on the screen.
  virtual TargetMatch match(const std::string& path, std::string_view kind, std::string_view text,
                            int selector, int level) = 0;
};

using MatcherModuleEntry = ImageMatcher* (*)(const ImageMatcherServices& services);

// The matcher of the matcher module; nullptr, with the reason in `error`,
// when the module cannot be loaded.
std::unique_ptr<ImageMatcher> loadImageMatcher(const ImageMatcherServices& services,
                                               std::string& error);

}  // namespace quillon::recognition
