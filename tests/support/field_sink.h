#pragma once
// A one-line text field of a real toolkit that receives typing: a GTK entry
// (zenity) or a Qt line edit (the controls target). Enter makes the program
// write the field's text as a line to a file, read back as UTF-8. Started
// with the object, ended with it. Include after e2e_support.h.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "platform/x11/x11_ping.h"
#include "support/e2e_support.h"

namespace quillon::desktop_test {

enum class Toolkit { Gtk, Qt };

inline const char* toolkitName(Toolkit toolkit) {
  return toolkit == Toolkit::Gtk ? "GTK" : "Qt";
}

class FieldSink {
 public:
  // `controlsTarget` is the path of the controls target program.
  FieldSink(const std::shared_ptr<X11Connection>& connection, Toolkit toolkit,
            const std::string& controlsTarget)
      : x_(connection),
        windows_(connection),
        pinger_(DisplayString(connection->display())),
        title_(uniqueName(toolkit == Toolkit::Gtk ? "gtk-field" : "qt-field")),
        file_("/tmp/quillon-" + title_ + ".txt"),
        program_({"sh", "-c", command(toolkit, controlsTarget)}, {"LC_ALL=C.UTF-8"}) {}
  ~FieldSink() { std::remove(file_.c_str()); }
  FieldSink(const FieldSink&) = delete;
  FieldSink& operator=(const FieldSink&) = delete;

  // Waits until keys typed now arrive: the window shown, the X input focus
  // inside it, and its program past the focus change (it answered a ping
  // sent after it). The window manager may take the focus back while it is
  // still managing a new window, so it is asked again until all hold.
  bool ready() {
    const auto deadline = std::chrono::steady_clock::now() + kProgramStart;
    const auto shown = shownWindow(windows_, title_, kProgramStart);
    if (!shown) return false;
    const auto window = static_cast<Window>(shown->id);
    const auto left = [&] {
      return std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
    };
    return eventually(
        [&] {
          return windows_.forceForeground(shown->id, true) && focusInside(window) &&
                 pinger_.answers(window, 1000) && focusInside(window);
        },
        std::max(left(), 1ms));
  }

  pid_t pid() const { return program_.pid(); }

  // Whether Enter has been handled: the line is in the file.
  bool entered() const { return readFile(file_).find('\n') != std::string::npos; }

  // The field's text at Enter, once it came within `timeout`.
  std::optional<std::string> text(std::chrono::milliseconds timeout = 10000ms) const {
    if (!eventually([&] { return entered(); }, timeout)) return std::nullopt;
    const std::string line = readFile(file_);
    return line.substr(0, line.find('\n'));
  }

 private:
  // Whether the X input focus is on the window or on one inside it.
  bool focusInside(Window window) const {
    Display* d = x_->display();
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    for (Window w = focus; w != 0 && w != PointerRoot;) {
      if (w == window) return true;
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(d, w, &root, &parent, &children, &count)) return false;
      if (children) XFree(children);
      if (w == root) return false;
      w = parent;
    }
    return false;
  }

  std::string command(Toolkit toolkit, const std::string& controlsTarget) const {
    const std::string program = toolkit == Toolkit::Gtk
                                    ? "zenity --entry --title='" + title_ + "' --text=field"
                                    : "'" + controlsTarget + "' '" + title_ + "' --print-on-enter";
    return "exec " + program + " > '" + file_ + "'";
  }

  std::shared_ptr<X11Connection> x_;
  platform::X11Windows windows_;
  platform::x11::Pinger pinger_;
  std::string title_;
  std::string file_;
  Child program_;
};

}  // namespace quillon::desktop_test
