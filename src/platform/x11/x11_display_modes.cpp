#include "platform/x11/x11_display_modes.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace quillon::platform {
namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
struct ResourcesFree {
  void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputFree {
  void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcFree {
  void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};

// The output whose modes are offered: the primary one when it is lit, else
// the first lit one.
struct Lit {
  RROutput output = 0;
  std::unique_ptr<XRROutputInfo, OutputFree> info;
  std::unique_ptr<XRRCrtcInfo, CrtcFree> crtc;
};

std::optional<Lit> litOutput(Display* d, Window root, XRRScreenResources* res) {
  const RROutput primary = XRRGetOutputPrimary(d, root);
  std::optional<Lit> first;
  for (int i = 0; i < res->noutput; ++i) {
    std::unique_ptr<XRROutputInfo, OutputFree> info(XRRGetOutputInfo(d, res, res->outputs[i]));
    if (!info || !info->crtc || info->connection == RR_Disconnected) continue;
    std::unique_ptr<XRRCrtcInfo, CrtcFree> crtc(XRRGetCrtcInfo(d, res, info->crtc));
    if (!crtc) continue;
    Lit lit{res->outputs[i], std::move(info), std::move(crtc)};
    if (lit.output == primary) return lit;
    if (!first) first = std::move(lit);
  }
  return first;
}

int bitsPerPixel(Display* d) {
  const int depth = DefaultDepth(d, DefaultScreen(d));
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(d, &count);
  int bits = depth;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
  }
  if (formats) XFree(formats);
  return bits;
}

int refreshOf(const XRRModeInfo& mode) {
  const double total = static_cast<double>(mode.hTotal) * mode.vTotal;
  if (total <= 0) return 0;
  return static_cast<int>(std::lround(static_cast<double>(mode.dotClock) / total));
}

const XRRModeInfo* modeInfo(XRRScreenResources* res, RRMode id) {
  for (int i = 0; i < res->nmode; ++i) {
    if (res->modes[i].id == id) return &res->modes[i];
  }
  return nullptr;
}

struct Session {
  std::unique_ptr<Display, DisplayCloser> display;
  std::unique_ptr<XRRScreenResources, ResourcesFree> resources;
  Window root = 0;
};

std::optional<Session> openSession() {
  Session s;
  s.display.reset(XOpenDisplay(nullptr));
  if (!s.display) return std::nullopt;
  int event = 0, error = 0;
  if (!XRRQueryExtension(s.display.get(), &event, &error)) return std::nullopt;
  s.root = DefaultRootWindow(s.display.get());
  s.resources.reset(XRRGetScreenResourcesCurrent(s.display.get(), s.root));
  if (!s.resources) return std::nullopt;
  return s;
}

}  // namespace

std::vector<DisplayMode> X11DisplayModes::modes() {
  std::optional<Session> s = openSession();
  if (!s) return {};
  Display* d = s->display.get();
  std::optional<Lit> lit = litOutput(d, s->root, s->resources.get());
  if (!lit) return {};
  const int bits = bitsPerPixel(d);
  std::vector<DisplayMode> found;
  for (int i = 0; i < lit->info->nmode; ++i) {
    const XRRModeInfo* info = modeInfo(s->resources.get(), lit->info->modes[i]);
    if (!info) continue;
    const DisplayMode mode{static_cast<int>(info->width), static_cast<int>(info->height), bits,
                           refreshOf(*info)};
    if (std::find(found.begin(), found.end(), mode) == found.end()) found.push_back(mode);
  }
  return found;
}

bool X11DisplayModes::change(const DisplayMode& wanted) {
  std::optional<Session> s = openSession();
  if (!s) return false;
  Display* d = s->display.get();
  XRRScreenResources* res = s->resources.get();
  std::optional<Lit> lit = litOutput(d, s->root, res);
  if (!lit || wanted.bitsPerPixel != bitsPerPixel(d)) return false;
  const XRRModeInfo* target = nullptr;
  for (int i = 0; i < lit->info->nmode && !target; ++i) {
    const XRRModeInfo* info = modeInfo(res, lit->info->modes[i]);
    if (info && static_cast<int>(info->width) == wanted.width &&
        static_cast<int>(info->height) == wanted.height && refreshOf(*info) == wanted.frequency) {
      target = info;
    }
  }
  if (!target) return false;
  XRRCrtcInfo* crtc = lit->crtc.get();
  if (crtc->mode == target->id) return true;

  // The screen must hold the CRTC at every moment: grow it before, shrink it
  // after switching. Only a screen with this one output lit is resized.
  const int screen = DefaultScreen(d);
  const int oldWidth = DisplayWidth(d, screen), oldHeight = DisplayHeight(d, screen);
  const int newWidth = std::max<int>(crtc->x + target->width, 1);
  const int newHeight = std::max<int>(crtc->y + target->height, 1);
  auto setSize = [&](int w, int h) {
    const int mmW = static_cast<int>(std::lround(w * 25.4 / 96));
    const int mmH = static_cast<int>(std::lround(h * 25.4 / 96));
    XRRSetScreenSize(d, s->root, w, h, mmW, mmH);
  };
  XGrabServer(d);
  if (newWidth > oldWidth || newHeight > oldHeight) {
    setSize(std::max(newWidth, oldWidth), std::max(newHeight, oldHeight));
  }
  RROutput output = lit->output;
  const Status status = XRRSetCrtcConfig(d, res, lit->info->crtc, CurrentTime, crtc->x, crtc->y,
                                         target->id, crtc->rotation, &output, 1);
  if (status == RRSetConfigSuccess && res->ncrtc == 1) setSize(newWidth, newHeight);
  XUngrabServer(d);
  XSync(d, False);
  return status == RRSetConfigSuccess;
}

}  // namespace quillon::platform
