#include "platform/x11/x11_geometry.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/x11/x11_properties.h"

namespace quillon::platform::x11 {

std::optional<Rect> outerRect(X11Connection& x, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(x.display(), window, &attributes)) return std::nullopt;
  int rootX = 0, rootY = 0;
  Window child = None;
  XTranslateCoordinates(x.display(), window, x.root(), 0, 0, &rootX, &rootY, &child);
  int left = 0, right = 0, top = 0, bottom = 0;
  const auto frame = numbers(x, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
  if (frame && frame->size() == 4) {
    left = static_cast<int>((*frame)[0]);
    right = static_cast<int>((*frame)[1]);
    top = static_cast<int>((*frame)[2]);
    bottom = static_cast<int>((*frame)[3]);
  }
  const int border = attributes.border_width;
  return Rect{rootX - border - left, rootY - border - top,
              attributes.width + 2 * border + left + right,
              attributes.height + 2 * border + top + bottom};
}

Size rootSize(X11Connection& x) {
  return {DisplayWidth(x.display(), x.screen()), DisplayHeight(x.display(), x.screen())};
}

Size primaryScreenSize(X11Connection& x) {
  Display* d = x.display();
  int eventBase = 0, errorBase = 0;
  if (!XRRQueryExtension(d, &eventBase, &errorBase)) return rootSize(x);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, x.root());
  if (!resources) return rootSize(x);
  std::optional<Size> found;
  auto sizeOf = [&](RROutput output) -> std::optional<Size> {
    XRROutputInfo* info = XRRGetOutputInfo(d, resources, output);
    if (!info) return std::nullopt;
    std::optional<Size> size;
    if (info->crtc) {
      if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, info->crtc)) {
        if (crtc->width > 0 && crtc->height > 0) {
          size = Size{static_cast<int>(crtc->width), static_cast<int>(crtc->height)};
        }
        XRRFreeCrtcInfo(crtc);
      }
    }
    XRRFreeOutputInfo(info);
    return size;
  };
  if (const RROutput primary = XRRGetOutputPrimary(d, x.root())) found = sizeOf(primary);
  for (int i = 0; !found && i < resources->noutput; ++i) found = sizeOf(resources->outputs[i]);
  XRRFreeScreenResources(resources);
  return found.value_or(rootSize(x));
}

Rect intersect(const Rect& area, const Rect& bounds) {
  const int left = std::max(area.left, bounds.left);
  const int top = std::max(area.top, bounds.top);
  const int right = std::min(area.left + area.width, bounds.left + bounds.width);
  const int bottom = std::min(area.top + area.height, bounds.top + bounds.height);
  if (right <= left || bottom <= top) return Rect{left, top, 0, 0};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace quillon::platform::x11
