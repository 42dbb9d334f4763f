#pragma once
// The program that receives typed keys: the client of the focused window,
// and whether it has handled the key events sent to it so far.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <memory>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_ping.h"

namespace quillon::platform::x11 {

class TypingReceiver {
 public:
  explicit TypingReceiver(std::shared_ptr<X11Connection> connection);

  // How it was known that the receiver caught up.
  enum class CaughtUp {
    Answered,  // it answered _NET_WM_PING, which it reads after the keys
    Idle,      // its process went to sleep and stayed there
    Waited,    // neither could be asked: a fixed wait
  };

  // Returns once the receiver has handled the events the server had sent it
  // before the call (the caller has synced them out).
  CaughtUp waitUntilCaughtUp();

 private:
  void findReceiver();

  std::shared_ptr<X11Connection> x_;
  Pinger pinger_;
  Window focus_ = 0;  // the focused window the receiver was found for
  Window client_ = 0;
  bool pings_ = false;
  pid_t pid_ = 0;      // 0 unless it runs on this machine
  pid_t server_ = -1;  // the X server's process; 0 when not known
};

// Whether a process of this machine is asleep and stays so: every thread
// sleeping and none of them running for a few milliseconds. False when it
// did not settle within `timeout` or is gone. With `alongWith` (another
// process, or 0), both must be asleep over the same samples.
bool processSettles(pid_t pid, std::chrono::milliseconds timeout, pid_t alongWith = 0);

}  // namespace quillon::platform::x11
