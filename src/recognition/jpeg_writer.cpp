#include "recognition/jpeg_writer.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "recognition/jpeg_errors.h"

namespace quillon::recognition {
namespace {

// Kept free of objects with destructors: a libjpeg error longjmps out of it.
bool compress(const platform::Image& image, int quality, unsigned char** out,
              unsigned long* outSize) {
  jpeg_compress_struct cinfo;
  JpegErrors errors;
  cinfo.err = jpegErrorsOf(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, outSize);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_BGRA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg takes rows as non-const but only reads them.
    JSAMPROW row = const_cast<JSAMPROW>(image.bgra.data() + cinfo.next_scanline * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::optional<std::string> encodeJpeg(const platform::Image& image, int quality) {
  if (image.empty() || image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) {
    return std::nullopt;
  }
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.bgra.size() != expected) return std::nullopt;

  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool done = compress(image, std::clamp(quality, 1, 100), &buffer, &size);
  std::optional<std::string> bytes;
  if (done && buffer != nullptr) bytes.emplace(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace quillon::recognition
