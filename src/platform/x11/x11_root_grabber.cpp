#include "platform/x11/x11_root_grabber.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace quillon::platform::x11 {
namespace {

// A colour channel of a TrueColor pixel, scaled to 8 bits.
struct Channel {
  int shift = 0;
  int bits = 0;
  explicit Channel(unsigned long mask) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    bits = std::popcount(mask);
  }
  std::uint8_t of(unsigned long pixel) const {
    if (bits == 0) return 0;
    const unsigned long value = (pixel >> shift) & ((1UL << bits) - 1);
    if (bits >= 8) return static_cast<std::uint8_t>(value >> (bits - 8));
    return static_cast<std::uint8_t>((value * 255) / ((1UL << bits) - 1));
  }
};

// Memory that already reads B, G, R, unused for every pixel.
bool isDirect(const XImage& image) {
  return image.bits_per_pixel == 32 && image.byte_order == LSBFirst && image.red_mask == 0xFF0000 &&
         image.green_mask == 0x00FF00 && image.blue_mask == 0x0000FF;
}

// Rows per band of a banded grab: a band the server has just written is still
// in the cache when it is converted.
int bandRows(std::size_t bytesPerLine) {
  constexpr std::size_t bandBytes = 256 * 1024;
  return static_cast<int>(
      std::max<std::size_t>(1, bandBytes / std::max<std::size_t>(1, bytesPerLine)));
}

}  // namespace

void convertImage(const XImage& image, PixelLayout layout, std::uint8_t* pixels,
                  std::size_t stride) {
  if (isDirect(image)) {
    // The common case: the memory already reads B, G, R, unused.
    convertBgraRows(reinterpret_cast<const std::uint8_t*>(image.data),
                    static_cast<std::size_t>(image.bytes_per_line), image.width, image.height,
                    layout, pixels, stride);
    return;
  }
  const Channel red(image.red_mask), green(image.green_mask), blue(image.blue_mask);
  const int bytes = layout == PixelLayout::bgra ? 4 : 3;
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < image.width; ++x) {
      const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
      row[x * bytes + 0] = blue.of(pixel);
      row[x * bytes + 1] = green.of(pixel);
      row[x * bytes + 2] = red.of(pixel);
      if (bytes == 4) row[x * 4 + 3] = 0xFF;
    }
  }
}

Image toBgra(const XImage& image) {
  Image out;
  out.width = image.width;
  out.height = image.height;
  out.bgra.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  convertImage(image, PixelLayout::bgra, out.bgra.data(),
               static_cast<std::size_t>(image.width) * 4);
  return out;
}

RootGrabber::RootGrabber(std::shared_ptr<X11Connection> connection)
    : x_(std::move(connection)), useShm_(XShmQueryExtension(x_->display()) == True) {}

RootGrabber::~RootGrabber() {
  releaseSegment();
}

void RootGrabber::releaseSegment() {
  if (image_) {
    image_->data = nullptr;  // the segment is ours, not the image's
    XDestroyImage(image_);
    image_ = nullptr;
  }
  if (capacity_ == 0) return;
  XShmDetach(x_->display(), &segment_);
  XSync(x_->display(), False);
  shmdt(segment_.shmaddr);
  segment_ = {};
  capacity_ = 0;
}

bool RootGrabber::reserve(std::size_t bytes) {
  if (bytes <= capacity_) return true;
  releaseSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment_.shmid = id;
  segment_.shmaddr = static_cast<char*>(address);
  segment_.readOnly = False;
  ErrorTrap trap(*x_);
  const bool attached = XShmAttach(x_->display(), &segment_) == True && !trap.failed();
  // Marked for removal now, so that it goes when both sides let go, even if
  // this program dies.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(address);
    segment_ = {};
    return false;
  }
  capacity_ = bytes;
  return true;
}

bool RootGrabber::grabShared(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                             std::size_t stride) {
  Display* d = x_->display();
  const int screen = x_->screen();
  if (!image_ || image_->width != area.width || image_->height != area.height) {
    if (image_) {
      image_->data = nullptr;
      XDestroyImage(image_);
    }
    image_ = XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr,
                             &segment_, static_cast<unsigned>(area.width),
                             static_cast<unsigned>(area.height));
    if (!image_) return false;
  }
  // A bigger segment replaces the old one, and with it the image.
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
  if (bytes > capacity_) {
    const int width = image_->width, height = image_->height;
    releaseSegment();
    if (!reserve(bytes)) {
      // A server on another machine, or no segment to be had: stay with the
      // plain path from now on.
      useShm_ = false;
      return false;
    }
    image_ =
        XShmCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, nullptr,
                        &segment_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!image_) return false;
  }
  image_->data = segment_.shmaddr;
  image_->obdata = reinterpret_cast<char*>(&segment_);
  if (isDirect(*image_)) return grabBands(area, layout, pixels, stride);
  if (!XShmGetImage(d, x_->root(), image_, area.left, area.top, AllPlanes)) return false;
  convertImage(*image_, layout, pixels, stride);
  return true;
}

// The area is asked for in bands, every request sent at once: while one band
// is converted here, the server writes the next into the segment.
bool RootGrabber::grabBands(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                            std::size_t stride) {
  xcb_connection_t* c = XGetXCBConnection(x_->display());
  const auto bytesPerLine = static_cast<std::size_t>(image_->bytes_per_line);
  const int rows = bandRows(bytesPerLine);
  std::vector<xcb_shm_get_image_cookie_t> cookies;
  cookies.reserve(static_cast<std::size_t>(area.height / rows + 1));
  for (int y = 0; y < area.height; y += rows) {
    cookies.push_back(xcb_shm_get_image(
        c, static_cast<xcb_drawable_t>(x_->root()), static_cast<std::int16_t>(area.left),
        static_cast<std::int16_t>(area.top + y), static_cast<std::uint16_t>(area.width),
        static_cast<std::uint16_t>(std::min(rows, area.height - y)), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
        static_cast<xcb_shm_seg_t>(segment_.shmseg),
        static_cast<std::uint32_t>(static_cast<std::size_t>(y) * bytesPerLine)));
  }
  xcb_flush(c);
  bool ok = true;
  for (std::size_t band = 0; band < cookies.size(); ++band) {
    // Every reply is taken, also after a refusal, so none is left queued.
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(c, cookies[band], &error);
    std::free(error);
    ok = ok && reply != nullptr;
    std::free(reply);
    if (!ok) continue;
    const int y = static_cast<int>(band) * rows;
    convertBgraRows(reinterpret_cast<const std::uint8_t*>(segment_.shmaddr) +
                        static_cast<std::size_t>(y) * bytesPerLine,
                    bytesPerLine, area.width, std::min(rows, area.height - y), layout,
                    pixels + static_cast<std::size_t>(y) * stride, stride);
  }
  return ok;
}

bool RootGrabber::grabPlain(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                            std::size_t stride) {
  XImage* image =
      XGetImage(x_->display(), x_->root(), area.left, area.top, static_cast<unsigned>(area.width),
                static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (!image) return false;
  convertImage(*image, layout, pixels, stride);
  XDestroyImage(image);
  return true;
}

bool RootGrabber::grabInto(const Rect& area, PixelLayout layout, std::uint8_t* pixels,
                           std::size_t stride) {
  if (area.width <= 0 || area.height <= 0) return false;
  if (useShm_ && grabShared(area, layout, pixels, stride)) return true;
  return grabPlain(area, layout, pixels, stride);
}

std::optional<Image> RootGrabber::grab(const Rect& area) {
  if (area.width <= 0 || area.height <= 0) return std::nullopt;
  Image image;
  image.width = area.width;
  image.height = area.height;
  image.bgra.resize(static_cast<std::size_t>(area.width) * area.height * 4);
  if (!grabInto(area, PixelLayout::bgra, image.bgra.data(),
                static_cast<std::size_t>(area.width) * 4)) {
    return std::nullopt;
  }
  return image;
}

}  // namespace quillon::platform::x11
