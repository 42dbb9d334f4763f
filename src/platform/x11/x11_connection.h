#pragma once
// One connection to the X server, shared by the X11 backends.
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace quillon::platform::x11 {

class X11Connection {
 public:
  // nullptr when the display cannot be opened (no $DISPLAY, no server).
  // Installs an error handler that records errors instead of ending the
  // program: windows of other programs vanish at any moment.
  static std::shared_ptr<X11Connection> open(const char* displayName = nullptr);

  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  Display* display() const { return display_; }
  Window root() const { return root_; }
  int screen() const { return screen_; }

  // The atom of a name, created when missing; cached.
  Atom atom(const char* name);

  // Errors the server reported for this connection so far.
  unsigned long errorCount() const;

 private:
  explicit X11Connection(Display* display);

  Display* display_;
  Window root_;
  int screen_;
  std::unordered_map<std::string, Atom> atoms_;
};

// Tells whether the requests made while it lives caused an error. Costs one
// round trip at the start and one at the end.
class ErrorTrap {
 public:
  explicit ErrorTrap(X11Connection& connection);
  bool failed();

 private:
  X11Connection& connection_;
  unsigned long before_;
};

}  // namespace quillon::platform::x11
