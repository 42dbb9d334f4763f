#pragma once
// A screen that shows a given picture, and windows as rectangles of it.
#include <opencv2/imgproc.hpp>
#include <optional>

#include "platform/screen.h"
#include "platform/sim/sim_windows.h"

namespace quillon::recognition::testing {

class PictureScreen : public platform::Screen {
 public:
  PictureScreen(cv::Mat bgr, platform::sim::SimWindows& windows)
      : picture(std::move(bgr)), windows_(windows) {}

  std::optional<platform::Image> captureScreen() override {
    ++captures;
    return imageOf(cv::Rect(0, 0, picture.cols, picture.rows));
  }
  std::optional<platform::Rgb> pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= picture.cols || y >= picture.rows) return std::nullopt;
    const cv::Vec3b p = picture.at<cv::Vec3b>(y, x);
    return platform::Rgb{p[2], p[1], p[0]};
  }
  platform::Point pointerPosition() override { return pointer; }
  std::optional<platform::Image> captureWindow(platform::WindowId id, bool) override {
    ++captures;
    const auto w = windows_.window(id);
    if (!w) return std::nullopt;
    const cv::Rect area =
        cv::Rect(w->left, w->top, w->width, w->height) & cv::Rect(0, 0, picture.cols, picture.rows);
    if (area.empty()) return std::nullopt;
    return imageOf(area);
  }

  cv::Mat picture;
  platform::Point pointer;
  int captures = 0;

 private:
  platform::Image imageOf(cv::Rect area) const {
    cv::Mat bgra;
    cv::cvtColor(picture(area), bgra, cv::COLOR_BGR2BGRA);
    platform::Image image;
    image.width = area.width;
    image.height = area.height;
    image.bgra.assign(bgra.datastart, bgra.dataend);
    return image;
  }

  platform::sim::SimWindows& windows_;
};

}  // namespace quillon::recognition::testing
