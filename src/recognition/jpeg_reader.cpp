#include "recognition/jpeg_reader.h"

#include <jpeglib.h>

#include <climits>
#include <csetjmp>
#include <cstdio>

#include "recognition/jpeg_errors.h"
#include "recognition/template_limits.h"

namespace quillon::recognition {
namespace {

// Kept free of objects with destructors: a libjpeg error longjmps out of it.
// `picture` is allocated before the rows are read, so nothing is left to
// release when it jumps.
bool decompress(const unsigned char* data, unsigned long size, cv::Mat& picture) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpegErrorsOf(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  const auto pixels = static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height;
  if (pixels > static_cast<unsigned long long>(kMaxTemplatePixels) ||
      cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&cinfo);
  picture.create(static_cast<int>(cinfo.output_height), static_cast<int>(cinfo.output_width),
                 CV_8UC3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = picture.ptr(static_cast<int>(cinfo.output_scanline));
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

bool looksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

std::optional<cv::Mat> decodeJpeg(std::string_view bytes) {
  if (!looksLikeJpeg(bytes) || bytes.size() > ULONG_MAX) return std::nullopt;
  cv::Mat picture;
  if (!decompress(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), picture)) {
    return std::nullopt;
  }
  return picture;
}

}  // namespace quillon::recognition
