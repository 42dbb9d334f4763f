#include "recognition/template_match_replay.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <opencv2/core/hal/hal.hpp>
#include <opencv2/imgproc.hpp>

#include "recognition/template_match_exact.h"
#include "recognition/template_match_parallel.h"

namespace quillon::recognition {
namespace {

// The matcher's tiling: blocks of about 4.5 template sizes (at least what
// makes a 256-point transform), grown to fill the optimal transform size.
constexpr double kBlockScale = 4.5;
constexpr int kMinBlockSize = 256;

// One channel of a picture into the top left of a transform buffer as
// floats, the rest zero.
void loadChannel(const cv::Mat& picture, int channel, cv::Mat& buffer) {
  for (int y = 0; y < buffer.rows; ++y) {
    float* out = buffer.ptr<float>(y);
    int x = 0;
    if (y < picture.rows) {
      const std::uint8_t* in = picture.ptr<std::uint8_t>(y) + channel;
      for (; x < picture.cols; ++x) out[x] = in[x * 3];
    }
    std::fill(out + x, out + buffer.cols, 0.f);
  }
}

}  // namespace

void TemplateSpectra::prepare(const cv::Mat& templ, cv::Size transform) {
  bool same =
      transform == transform_ && templ.size() == templ_.size() && templ.type() == templ_.type();
  const std::size_t rowBytes = static_cast<std::size_t>(templ.cols) * templ.elemSize();
  for (int y = 0; same && y < templ.rows; ++y) {
    same = std::memcmp(templ.ptr(y), templ_.ptr(y), rowBytes) == 0;
  }
  if (same) return;
  templ_ = templ.clone();
  transform_ = transform;
  for (cv::Mat& s : spectra_) s.release();
}

const cv::Mat& TemplateSpectra::channel(int channel) {
  const auto c = static_cast<std::size_t>(channel);
  std::lock_guard lock(locks_[c]);
  if (spectra_[c].empty()) {
    cv::Mat spectrum(transform_, CV_32F);
    loadChannel(templ_, channel, spectrum);
    const auto forward = cv::hal::DFT2D::create(transform_.width, transform_.height, CV_32F, 1, 1,
                                                CV_HAL_DFT_IS_INPLACE, templ_.rows);
    forward->apply(spectrum.data, spectrum.step, spectrum.data, spectrum.step);
    spectra_[c] = spectrum;
  }
  return spectra_[c];
}

TileReplay::TileReplay(const cv::Mat& capture, const cv::Mat& templ,
                       const TemplateStatistics& stats, TemplateSpectra* kept)
    : capture_(capture), templ_(templ), stats_(stats) {
  map_ = {capture.cols - templ.cols + 1, capture.rows - templ.rows + 1};
  cv::Size b;
  b.width = cvRound(templ.cols * kBlockScale);
  b.width = std::max(b.width, kMinBlockSize - templ.cols + 1);
  b.width = std::min(b.width, map_.width);
  b.height = cvRound(templ.rows * kBlockScale);
  b.height = std::max(b.height, kMinBlockSize - templ.rows + 1);
  b.height = std::min(b.height, map_.height);
  transform_ = {std::max(cv::getOptimalDFTSize(b.width + templ.cols - 1), 2),
                cv::getOptimalDFTSize(b.height + templ.rows - 1)};
  block_.width = std::min(transform_.width - templ.cols + 1, map_.width);
  block_.height = std::min(transform_.height - templ.rows + 1, map_.height);
  tilesX_ = (map_.width + block_.width - 1) / block_.width;
  tilesY_ = (map_.height + block_.height - 1) / block_.height;
  if (!kept) {
    own_ = std::make_unique<TemplateSpectra>();
    kept = own_.get();
  }
  spectra_ = kept;
  spectra_->prepare(templ, transform_);
}

cv::Rect TileReplay::tileArea(int tile) const {
  const int x = (tile % tilesX_) * block_.width;
  const int y = (tile / tilesX_) * block_.height;
  return {x, y, std::min(block_.width, map_.width - x), std::min(block_.height, map_.height - y)};
}

void TileReplay::replayRows(const std::map<int, int>& rowsOfTile) {
  struct Part {
    int tile, rows, channel;
    cv::Mat values;
  };
  std::vector<Part> parts;
  for (const auto& [tile, rows] : rowsOfTile) {
    const auto done = tiles_.find(tile);
    if (done != tiles_.end() && done->second.rows >= rows) continue;
    for (int c = 0; c < 3; ++c) parts.push_back({tile, rows, c, {}});
  }
  if (parts.empty()) return;
  // The template's transforms first, beside the tiles' forward transforms.
  const int templateItems = 3;
  forEachInParallel(templateItems + static_cast<int>(parts.size()), [&](int item) {
    if (item < templateItems) {
      spectra_->channel(item);
      return;
    }
    Part& part = parts[static_cast<std::size_t>(item - templateItems)];
    // As the matcher: the capture under the tile (cut at the capture's
    // edges), zeros around it; a tile at the bottom edge transforms as a full
    // one, its rows below the capture zero.
    const cv::Rect area = tileArea(part.tile);
    const cv::Rect source(area.x, area.y, area.width + templ_.cols - 1,
                          area.height + templ_.rows - 1);
    cv::Mat buffer(transform_, CV_32F);
    loadChannel(capture_(source), part.channel, buffer);
    const auto forward =
        cv::hal::DFT2D::create(transform_.width, transform_.height, CV_32F, 1, 1,
                               CV_HAL_DFT_IS_INPLACE, block_.height + templ_.rows - 1);
    forward->apply(buffer.data, buffer.step, buffer.data, buffer.step);
    cv::mulSpectrums(buffer, spectra_->channel(part.channel), buffer, 0, true);
    // Only the first rows of the output are made.
    const auto inverse = cv::hal::DFT2D::create(
        transform_.width, transform_.height, CV_32F, 1, 1,
        CV_HAL_DFT_IS_INPLACE | CV_HAL_DFT_INVERSE | CV_HAL_DFT_SCALE, part.rows);
    inverse->apply(buffer.data, buffer.step, buffer.data, buffer.step);
    part.values = buffer(cv::Rect(0, 0, area.width, part.rows)).clone();
  });
  // The channels summed as the matcher does.
  for (std::size_t i = 0; i < parts.size(); i += 3) {
    cv::Mat sum = parts[i].values;
    cv::add(parts[i + 1].values, sum, sum);
    cv::add(parts[i + 2].values, sum, sum);
    tiles_[parts[i].tile] = sum;
  }
}

void TileReplay::replay(const std::vector<cv::Point>& positions) {
  std::map<int, int> rowsOfTile;
  for (cv::Point p : positions) {
    const int tile = tileOf(p.x, p.y);
    int& rows = rowsOfTile[tile];
    rows = std::max(rows, p.y - tileArea(tile).y + 1);
  }
  replayRows(rowsOfTile);
}

float TileReplay::valueAt(int x, int y) {
  const int index = tileOf(x, y);
  const cv::Rect area = tileArea(index);
  auto done = tiles_.find(index);
  if (done == tiles_.end() || done->second.rows <= y - area.y) {
    replayRows({{index, y - area.y + 1}});
    done = tiles_.find(index);
  }
  const float correlation = done->second.at<float>(y - area.y, x - area.x);
  const WindowSums sums = windowSumsAt(capture_, templ_.size(), x, y);
  return similarityOf(stats_, normaliserOf(stats_, sums), correlation);
}

}  // namespace quillon::recognition
