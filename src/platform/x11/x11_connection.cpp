#include "platform/x11/x11_connection.h"

#include <map>
#include <mutex>

namespace quillon::platform::x11 {
namespace {

// Errors per connection. Xlib calls the handler on the thread that reads
// the reply, so any thread with a connection may write here.
std::mutex errorsMutex;
std::map<Display*, unsigned long>& errorCounts() {
  static std::map<Display*, unsigned long> counts;
  return counts;
}

int recordError(Display* display, XErrorEvent* /*event*/) {
  const std::lock_guard lock(errorsMutex);
  ++errorCounts()[display];
  return 0;
}

}  // namespace

std::shared_ptr<X11Connection> X11Connection::open(const char* displayName) {
  Display* display = XOpenDisplay(displayName);
  if (!display) return nullptr;
  XSetErrorHandler(recordError);
  return std::shared_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display)
    : display_(display), root_(DefaultRootWindow(display)), screen_(DefaultScreen(display)) {}

X11Connection::~X11Connection() {
  XCloseDisplay(display_);
  const std::lock_guard lock(errorsMutex);
  errorCounts().erase(display_);
}

Atom X11Connection::atom(const char* name) {
  const auto it = atoms_.find(name);
  if (it != atoms_.end()) return it->second;
  const Atom a = XInternAtom(display_, name, False);
  atoms_.emplace(name, a);
  return a;
}

unsigned long X11Connection::errorCount() const {
  const std::lock_guard lock(errorsMutex);
  const auto it = errorCounts().find(display_);
  return it == errorCounts().end() ? 0 : it->second;
}

ErrorTrap::ErrorTrap(X11Connection& connection) : connection_(connection) {
  XSync(connection_.display(), False);
  before_ = connection_.errorCount();
}

bool ErrorTrap::failed() {
  XSync(connection_.display(), False);
  return connection_.errorCount() != before_;
}

}  // namespace quillon::platform::x11
