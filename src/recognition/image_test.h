#pragma once
#include <string_view>

namespace quillon::recognition {

enum class ImageTestResult { Recognised, NotRecognised, TemplateMissing };

// Whether the template of an image spec is on the screen now. The image
// recogniser implements it.
class ImageTest {
 public:
  virtual ~ImageTest() = default;
  virtual ImageTestResult test(std::string_view imageTarget) = 0;
};

}  // namespace quillon::recognition
