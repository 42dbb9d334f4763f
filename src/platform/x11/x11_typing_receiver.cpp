#include "platform/x11/x11_typing_receiver.h"

#include <X11/Xatom.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/x11/x11_properties.h"

namespace quillon::platform::x11 {
namespace {

using namespace std::chrono_literals;

// A client that answers pings does so within this unless it is hung.
constexpr int kPingTimeoutMs = 1000;
// A receiver still busy is still reading keys: it is given a while longer
// before the fixed wait, not the map changed under it.
constexpr auto kIdleTimeout = 3000ms;
// The last resort, for a receiver that can be neither pinged nor watched.
constexpr auto kFixedWait = 100ms;

struct Activity {
  bool sleeping = true;
  unsigned long long runNs = 0;
};

// Whether a thread asleep in the kernel function `wchan` waits for input (a
// poll or select on its connections) rather than for its output to drain (a
// terminal writing to a program that does not read): only then it has
// nothing left to handle. Unknown (hidden by the kernel) counts as waiting.
bool waitsForInput(const std::string& wchan) {
  static constexpr std::string_view kWaits[] = {
      "do_sys_poll",           "do_select",  "core_sys_select", "ep_poll",         "do_epoll_wait",
      "poll_schedule_timeout", "futex_wait", "__futex_wait",    "futex_wait_queue"};
  if (wchan.empty() || wchan == "0") return true;
  return std::ranges::find(kWaits, std::string_view(wchan)) != std::end(kWaits);
}

// All threads' states and time on the CPU; nullopt when the process is gone.
std::optional<Activity> activity(pid_t pid) {
  Activity a;
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  bool any = false;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) continue;
    any = true;
    const char state = line[close + 2];
    std::ifstream wchanFile(task.path() / "wchan");
    std::string wchan;
    std::getline(wchanFile, wchan);
    a.sleeping = a.sleeping && (state == 'S' || state == 'I') && waitsForInput(wchan);
    // Nanoseconds on the CPU where the kernel counts them, else clock ticks.
    std::ifstream schedstat(task.path() / "schedstat");
    unsigned long long ns = 0;
    if (schedstat >> ns) {
      a.runNs += ns;
    } else {
      std::istringstream fields(line.substr(close + 2));
      std::string field;
      unsigned long long utime = 0, stime = 0;
      for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
      }
      a.runNs += (utime + stime) * 10'000'000ull;
    }
  }
  if (error || !any) return std::nullopt;
  return a;
}

std::string hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

bool processSettles(pid_t pid, std::chrono::milliseconds timeout, pid_t alongWith) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto both = [&]() -> std::optional<Activity> {
    auto a = activity(pid);
    if (!a || alongWith <= 0) return a;
    const auto b = activity(alongWith);
    if (!b) return a;  // the other one cannot be watched: the receiver alone
    return Activity{a->sleeping && b->sleeping, a->runNs + b->runNs};
  };
  // Events the server has just written wake the process at once; a process
  // between two steps (a round trip to the server) sleeps only briefly, so
  // it must stay asleep, unmoved, over a few samples.
  std::optional<Activity> before = both();
  int quiet = 0;
  while (before && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
    const std::optional<Activity> now = both();
    if (!now) return false;
    quiet = now->sleeping && before->sleeping && now->runNs == before->runNs ? quiet + 1 : 0;
    if (quiet >= 2) return true;
    before = now;
  }
  return false;
}

TypingReceiver::TypingReceiver(std::shared_ptr<X11Connection> connection)
    : x_(std::move(connection)), pinger_(DisplayString(x_->display())) {}

void TypingReceiver::findReceiver() {
  Display* d = x_->display();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == focus_ && focus_ != 0) return;
  focus_ = focus;
  client_ = 0;
  pings_ = false;
  pid_ = 0;
  if (focus == PointerRoot || focus == 0) return;
  // The focus may sit on a window inside the client's: up to the one the
  // window manager knows.
  for (Window w = focus; w != 0 && w != x_->root(); w = parentOf(*x_, w)) {
    if (hasProperty(*x_, w, "WM_STATE")) {
      client_ = w;
      break;
    }
  }
  if (!client_) client_ = focus;
  pings_ = hasProtocol(*x_, client_, "_NET_WM_PING");
  const auto machine = textUtf8(*x_, client_, "WM_CLIENT_MACHINE");
  if (const auto pid = number(*x_, client_, "_NET_WM_PID", XA_CARDINAL);
      pid && machine == hostName()) {
    pid_ = static_cast<pid_t>(*pid);
  }
}

TypingReceiver::CaughtUp TypingReceiver::waitUntilCaughtUp() {
  findReceiver();
  // Our own window reads its queue in order, map changes included, once the
  // typing is over; it cannot answer a ping while we type.
  if (pid_ == ::getpid()) return CaughtUp::Idle;
  // The ping comes after the key events in the receiver's queue, so its
  // answer tells they were read.
  if (client_ && pings_ && pinger_.answers(client_, kPingTimeoutMs)) return CaughtUp::Answered;
  if (pid_ > 0) {
    // The receiver may look idle while the server still holds keys for it
    // (its socket was full): the server must be asleep over the same
    // samples, with nothing left to write.
    if (server_ < 0) {
      ucred peer{};
      socklen_t length = sizeof peer;
      server_ =
          getsockopt(ConnectionNumber(x_->display()), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0
              ? peer.pid
              : 0;
    }
    XSync(x_->display(), False);
    if (processSettles(pid_, kIdleTimeout, server_)) return CaughtUp::Idle;
  }
  std::this_thread::sleep_for(kFixedWait);
  return CaughtUp::Waited;
}

}  // namespace quillon::platform::x11
