#pragma once
// The "does it answer?" test: _NET_WM_PING on a connection of its own, so
// that the replies, which come as events on the root window, meet no other
// event traffic.
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

class Pinger {
 public:
  explicit Pinger(std::string displayName);

  // True when the window's client answered the ping within the time, or when
  // the window does not take part in the protocol (or is gone): such a window
  // cannot be asked, so it counts as answering.
  bool answers(Window window, int timeoutMs);

 private:
  std::string displayName_;
  std::shared_ptr<X11Connection> x_;  // opened at the first ping
  unsigned long nextStamp_;
};

}  // namespace quillon::platform::x11
