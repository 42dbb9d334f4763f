#pragma once
// A one-line text field of a real toolkit that receives typing: a GTK entry
// (zenity) or a Qt line edit (the controls target). Enter makes the program
// write the field's text as a line to a file, read back as UTF-8. Started
// with the object, ended with it. Include after e2e_support.h.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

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
        title_(uniqueName(toolkit == Toolkit::Gtk ? "gtk-field" : "qt-field")),
        file_("/tmp/quillon-" + title_ + ".txt"),
        program_({"sh", "-c", command(toolkit, controlsTarget)}, {"LC_ALL=C.UTF-8"}) {}
  ~FieldSink() { std::remove(file_.c_str()); }
  FieldSink(const FieldSink&) = delete;
  FieldSink& operator=(const FieldSink&) = delete;

  // Waits until the window is shown and keys typed now arrive in it.
  bool ready() {
    const auto deadline = std::chrono::steady_clock::now() + kProgramStart;
    const auto shown = shownWindow(windows_, title_, kProgramStart);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return shown && focusForTyping(*x_, windows_, shown->id, program_.pid(), std::max(left, 1ms));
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
  std::string command(Toolkit toolkit, const std::string& controlsTarget) const {
    const std::string program = toolkit == Toolkit::Gtk
                                    ? "zenity --entry --title='" + title_ + "' --text=field"
                                    : "'" + controlsTarget + "' '" + title_ + "' --print-on-enter";
    return "exec " + program + " > '" + file_ + "'";
  }

  std::shared_ptr<X11Connection> x_;
  platform::X11Windows windows_;
  std::string title_;
  std::string file_;
  Child program_;
};

}  // namespace quillon::desktop_test
