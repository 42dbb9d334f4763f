#include "platform/x11/x11_root_background.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace quillon::platform::x11 {
namespace {

Pixmap pixmapProperty(Display* d, Window root, Atom name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Pixmap pixmap = None;
  if (XGetWindowProperty(d, root, name, 0, 1, False, XA_PIXMAP, &type, &format, &count, &after,
                         &data) == Success &&
      type == XA_PIXMAP && format == 32 && count == 1 && data) {
    pixmap = *reinterpret_cast<Pixmap*>(data);
  }
  if (data) XFree(data);
  return pixmap;
}

// The pixmap of the previous setter lives as long as its client resources
// were kept; ending them frees it.
void freePrevious(Display* d, Window root, Atom rootPixmap, Atom setRootPixmap) {
  const Pixmap previous = pixmapProperty(d, root, setRootPixmap);
  if (previous != None && previous == pixmapProperty(d, root, rootPixmap)) {
    XKillClient(d, previous);
  }
}

}  // namespace

bool setRootBackground(const Image& image) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  const Atom rootPixmap = XInternAtom(d, "_XROOTPMAP_ID", False);
  const Atom setRootPixmap = XInternAtom(d, "ESETROOT_PMAP_ID", False);
  XGrabServer(d);
  freePrevious(d, root, rootPixmap, setRootPixmap);
  bool done = true;
  if (image.empty()) {
    XSetWindowBackground(d, root, BlackPixel(d, screen));
    XDeleteProperty(d, root, rootPixmap);
    XDeleteProperty(d, root, setRootPixmap);
    XClearWindow(d, root);
  } else if (DefaultDepth(d, screen) < 24) {
    done = false;  // the pixels are written as 24-bit TrueColor
  } else {
    const Pixmap pixmap =
        XCreatePixmap(d, root, image.width, image.height, DefaultDepth(d, screen));
    // BGRA bytes are the server's 32-bit pixels on a little-endian client.
    char* data = static_cast<char*>(std::malloc(image.bgra.size()));
    std::memcpy(data, image.bgra.data(), image.bgra.size());
    XImage* ximage = XCreateImage(d, DefaultVisual(d, screen), DefaultDepth(d, screen), ZPixmap, 0,
                                  data, image.width, image.height, 32, image.width * 4);
    ximage->byte_order = LSBFirst;
    GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, ximage, 0, 0, 0, 0, image.width, image.height);
    XFreeGC(d, gc);
    XDestroyImage(ximage);  // frees `data`
    XSetWindowBackgroundPixmap(d, root, pixmap);
    XChangeProperty(d, root, rootPixmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(const_cast<Pixmap*>(&pixmap)), 1);
    XChangeProperty(d, root, setRootPixmap, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(const_cast<Pixmap*>(&pixmap)), 1);
    XClearWindow(d, root);
    // The pixmap stays when this connection closes.
    XSetCloseDownMode(d, RetainPermanent);
  }
  XUngrabServer(d);
  XCloseDisplay(d);
  return done;
}

}  // namespace quillon::platform::x11
