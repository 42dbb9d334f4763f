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

  // Whether the shared memory path is in use (false after it failed once).
  bool usesSharedMemory() const { return useShm_; }

 private:
  bool reserve(std::size_t bytes);
  void releaseSegment();
  std::optional<Image> grabShared(const Rect& area);
  std::optional<Image> grabPlain(const Rect& area);

  std::shared_ptr<X11Connection> x_;
  bool useShm_ = false;
  XShmSegmentInfo segment_{};
  std::size_t capacity_ = 0;
};

// An XImage of the root visual as BGRA (alpha 0xFF).
Image toBgra(const XImage& image);

}  // namespace quillon::platform::x11
