#include "platform/x11/x11_ping.h"

#include <poll.h>

#include <chrono>
#include <ctime>
#include <utility>

#include "platform/x11/x11_properties.h"

namespace quillon::platform::x11 {

Pinger::Pinger(std::string displayName)
    : displayName_(std::move(displayName)),
      nextStamp_(static_cast<unsigned long>(std::time(nullptr)) & 0x7FFFFFFF) {}

bool Pinger::answers(Window window, int timeoutMs) {
  if (!x_) x_ = X11Connection::open(displayName_.c_str());
  if (!x_) return true;
  if (!hasProtocol(*x_, window, "_NET_WM_PING")) return true;
  Display* d = x_->display();
  const Atom protocols = x_->atom("WM_PROTOCOLS");
  const Atom ping = x_->atom("_NET_WM_PING");
  const unsigned long stamp = ++nextStamp_;

  // The client sends the ping back to the root window, for substructure
  // listeners (GTK) or for structure listeners (Qt).
  XSelectInput(d, x_->root(), SubstructureNotifyMask | StructureNotifyMask);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(ping);
  event.xclient.data.l[1] = static_cast<long>(stamp);
  event.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);

  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool answered = false;
  while (!answered) {
    while (!answered && XPending(d) > 0) {
      XEvent reply;
      XNextEvent(d, &reply);
      answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                 static_cast<Atom>(reply.xclient.data.l[0]) == ping &&
                 static_cast<unsigned long>(reply.xclient.data.l[1]) == stamp &&
                 static_cast<Window>(reply.xclient.data.l[2]) == window;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (answered || left <= 0) break;
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }

  XSelectInput(d, x_->root(), NoEventMask);
  XSync(d, True);  // drops what arrived meanwhile
  return answered;
}

}  // namespace quillon::platform::x11
