#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "recognition/template_match_images.h"

namespace quillon::recognition {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How OpenCV's own codecs read a template, the reference the decoder must
// match pixel for pixel.
cv::Mat referenceDecode(const std::string& bytes) {
  const cv::Mat raw(1, static_cast<int>(bytes.size()), CV_8U, const_cast<char*>(bytes.data()));
  cv::Mat picture = cv::imdecode(raw, cv::IMREAD_ANYDEPTH | cv::IMREAD_ANYCOLOR);
  if (picture.depth() == CV_16U) picture.convertTo(picture, CV_8U, 1.0 / 257);
  if (picture.channels() == 1) cv::cvtColor(picture, picture, cv::COLOR_GRAY2BGR);
  if (picture.channels() == 4) cv::cvtColor(picture, picture, cv::COLOR_BGRA2BGR);
  return picture;
}

// The same picture with its rows stored top down (a negative height).
std::string topDown(std::string bmp) {
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
  };
  const std::uint32_t offset = u32(10), width = u32(18), height = u32(22);
  const std::uint32_t bits = static_cast<unsigned char>(bmp[28]);
  const std::size_t stride = (width * bits + 31) / 32 * 4;
  std::string flipped = bmp;
  for (std::uint32_t row = 0; row < height; ++row) {
    bmp.copy(&flipped[offset + (height - 1 - row) * stride], stride, offset + row * stride);
  }
  const std::uint32_t negative = static_cast<std::uint32_t>(-static_cast<std::int32_t>(height));
  for (int k = 0; k < 4; ++k) flipped[22 + k] = static_cast<char>(negative >> (8 * k));
  return flipped;
}

TEST(TemplateDecode, PicturesWrittenByImageMagickDecodeAsOpenCvDecodesThem) {
  const fs::path dir = fs::temp_directory_path() / ("quillon-decode-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // A picture with smooth and noisy parts, odd sizes (row padding) and alpha.
  cv::Mat source(37, 53, CV_8UC4);
  cv::randu(source, cv::Scalar::all(0), cv::Scalar::all(256));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < source.cols; ++x)
      source.at<cv::Vec4b>(y, x) = {uchar(x * 4), uchar(y * 20), 90, 255};
  }
  ASSERT_TRUE(cv::imwrite((dir / "source.png").string(), source));

  struct Case {
    const char* name;
    const char* options;  // ImageMagick's, between the source and the file
    // OpenCV's codecs garble run-length bitmaps whose runs fill the row's
    // padding, as ImageMagick writes them: those are compared with what
    // ImageMagick itself reads.
    bool asImageMagickReads = false;
  };
  const Case cases[] = {
      {"rgb.bmp", "-alpha off -define bmp:format=bmp3"},
      {"rgba.bmp", "-alpha on -define bmp:format=bmp4"},
      // 32 bits without bit fields, so that it may be stored top down as well.
      {"rgba-plain.bmp", "-alpha on -define bmp:format=bmp3 -define bmp3:alpha=true"},
      {"palette.bmp",
       "-alpha off -colors 200 -type Palette -compress none -define bmp:format=bmp3"},
      // ImageMagick compresses palette pictures by default (run lengths, 8 and 4 bits).
      {"palette-rle.bmp", "-alpha off -colors 200 -type Palette -define bmp:format=bmp3", true},
      {"palette4.bmp", "-alpha off -colors 16 -type Palette -define bmp:format=bmp3"},
      {"grey.bmp", "-alpha off -colorspace Gray -type Grayscale -define bmp:format=bmp3"},
      {"rgb.png", "-alpha off"},
      {"rgba.png", "-alpha on"},
      {"grey.png", "-alpha off -colorspace Gray"},
      {"grey-alpha.png", "-colorspace Gray -define png:color-type=4"},
      {"palette.png", "-alpha off -colors 100 PNG8:"},
      {"deep.png", "-alpha off -depth 16 PNG48:"},
      {"photo.jpg", "-alpha off -quality 85"},
      {"grey.jpg", "-alpha off -colorspace Gray -quality 85"},
  };
  for (const Case& c : cases) {
    std::string options = c.options;
    std::string prefix;
    if (const auto colon = options.rfind(' '); options.back() == ':') {
      prefix = options.substr(colon + 1);
      options.erase(colon);
    }
    const fs::path file = dir / c.name;
    const std::string command =
        "convert " + (dir / "source.png").string() + " " + options + " " + prefix + file.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string bytes = readAll(file);
    for (const bool flip : {false, true}) {
      // Only uncompressed bitmaps may be stored top down.
      if (flip && (file.extension() != ".bmp" || bytes[30] != 0)) continue;
      const std::string stored = flip ? topDown(bytes) : bytes;
      std::string reference = stored;
      if (c.asImageMagickReads) {
        const fs::path read = dir / (std::string(c.name) + ".png");
        const std::string back = "convert " + file.string() + " -type TrueColor " + read.string();
        ASSERT_EQ(std::system(back.c_str()), 0) << back;
        reference = readAll(read);
      }
      const cv::Mat expected = referenceDecode(reference);
      ASSERT_FALSE(expected.empty()) << c.name;
      const auto decoded = decodeTemplate(stored);
      ASSERT_TRUE(decoded) << c.name << (flip ? " top down" : "");
      ASSERT_EQ(decoded->type(), CV_8UC3) << c.name;
      ASSERT_EQ(decoded->size(), expected.size()) << c.name;
      EXPECT_EQ(cv::norm(*decoded, expected, cv::NORM_INF), 0)
          << c.name << (flip ? " top down" : "");
    }
  }
  fs::remove_all(dir);
}

// A 4x2 picture of 4-bit palette indexes in runs, which no tool here writes.
TEST(TemplateDecode, FourBitRunLengthsExpand) {
  std::string bmp(14 + 40 + 16 * 4, '\0');
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) bmp[at + k] = static_cast<char>(v >> (8 * k));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put32(10, static_cast<std::uint32_t>(bmp.size()));
  put32(14, 40);
  put32(18, 4);
  put32(22, 2);
  bmp[26] = 1;
  bmp[28] = 4;
  put32(30, 2);  // run lengths of 4-bit pixels
  for (int i = 0; i < 16; ++i) {
    bmp[54 + i * 4] = static_cast<char>(i * 10);      // blue
    bmp[54 + i * 4 + 1] = static_cast<char>(i * 12);  // green
    bmp[54 + i * 4 + 2] = static_cast<char>(i * 15);  // red
  }
  // Bottom row: four pixels alternating 1 and 2; end of line. Top row: three
  // pixels as they are (3, 4, 5), padded; end of picture (the last pixel
  // stays 0).
  bmp += std::string("\x04\x12\x00\x00\x00\x03\x34\x50\x00\x01", 10);
  put32(2, static_cast<std::uint32_t>(bmp.size()));
  const auto decoded = decodeTemplate(bmp);
  ASSERT_TRUE(decoded);
  ASSERT_EQ(decoded->size(), cv::Size(4, 2));
  const int top[] = {3, 4, 5, 0}, bottom[] = {1, 2, 1, 2};
  for (int x = 0; x < 4; ++x) {
    for (const auto& [row, index] : {std::pair{0, top[x]}, std::pair{1, bottom[x]}}) {
      EXPECT_EQ(decoded->at<cv::Vec3b>(row, x), cv::Vec3b(index * 10, index * 12, index * 15))
          << x << "," << row;
    }
  }
  // Cut inside a literal run: refused, not read past the end.
  EXPECT_FALSE(decodeTemplate(bmp.substr(0, bmp.size() - 3)));
}

TEST(TemplateDecode, BytesThatAreNoPictureAreRefused) {
  const std::string cut = "\xFF\xD8\xFF\xE0\x00\x10JFIF";  // a JPEG that ends at its header
  for (const std::string& bytes :
       {std::string(), std::string("not a picture"), cut, std::string("BM\x10\x00\x00\x00", 6)}) {
    EXPECT_FALSE(decodeTemplate(bytes)) << bytes.size();
  }
}

// A header that claims 60000x60000 pixels (10 GB of picture) is refused before
// anything is allocated; no template can be larger than a screen.
TEST(TemplateDecode, AJpegClaimingAHugePictureIsRefused) {
  std::vector<unsigned char> encoded;
  ASSERT_TRUE(cv::imencode(".jpg", cv::Mat(8, 8, CV_8UC3, cv::Scalar(10, 20, 30)), encoded));
  std::string jpeg(encoded.begin(), encoded.end());
  ASSERT_TRUE(decodeTemplate(jpeg));
  const std::size_t frame = jpeg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  for (const std::size_t at : {frame + 5, frame + 7}) {  // height, then width
    jpeg[at] = static_cast<char>(0xEA);
    jpeg[at + 1] = static_cast<char>(0x60);
  }
  EXPECT_FALSE(decodeTemplate(jpeg));
}

}  // namespace
}  // namespace quillon::recognition
