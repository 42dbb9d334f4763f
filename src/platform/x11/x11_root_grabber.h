#pragma once
// Copies rectangles of the root window into images: through a shared memory
// segment (XShm) when the server is on this machine, else XGetImage.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <optional>

#include "platform/screen.h"
#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

class RootGrabber {
 public:
  explicit RootGrabber(std::shared_ptr<X11Connection> connection);
  ~RootGrabber();
  RootGrabber(const RootGrabber&) = delete;
  RootGrabber& operator=(const RootGrabber&) = delete;

  // `area` must lie inside the root window. nullopt when the server refused.
  std::optional<Image> grab(const Rect& area);
  // The same into memory the caller owns (see Screen::captureInto); false
  // when the server refused.
  bool grabInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels, std::size_t stride);

  // Whether the shared memory path is in use (false after it failed once).
  bool usesSharedMemory() const { return useShm_; }

 private:
  bool reserve(std::size_t bytes);
  void releaseSegment();
  bool grabShared(const Rect& area, PixelLayout layout, std::uint8_t* pixels, std::size_t stride);
  bool grabBands(const Rect& area, PixelLayout layout, std::uint8_t* pixels, std::size_t stride);
  bool grabPlain(const Rect& area, PixelLayout layout, std::uint8_t* pixels, std::size_t stride);

  std::shared_ptr<X11Connection> x_;
  bool useShm_ = false;
  XShmSegmentInfo segment_{};
  std::size_t capacity_ = 0;
  // The image over the segment, kept while captures keep their size.
  XImage* image_ = nullptr;
};

// An XImage of the root visual as BGRA (alpha 0xFF).
Image toBgra(const XImage& image);
// The same into memory the caller owns, in `layout`.
void convertImage(const XImage& image, PixelLayout layout, std::uint8_t* pixels,
                  std::size_t stride);

}  // namespace quillon::platform::x11
