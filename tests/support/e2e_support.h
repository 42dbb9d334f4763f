#pragma once
// What the end-to-end and app tests and the desktop benchmarks share: a
// terminal that writes every byte typed into it to a file, what is held down
// right now, xdotool, and folders of its own for a started Stavo.
// Include the core's headers before this one: it brings in Xlib, whose macros
// (None, Bool, Status) clash with names of the core.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/desktop_support.h"
// After GoogleTest (in desktop_support.h): Xlib defines None as a macro.
#include "platform/x11/x11_ping.h"
#include "platform/x11/x11_properties.h"
#include "platform/x11/x11_typing_receiver.h"
#include "platform/x11/x11_windows.h"

namespace quillon::desktop_test {

// How long a program may take to show its window: long on a machine busy
// with other work.
constexpr std::chrono::milliseconds kProgramStart = 20000ms;

// xdotool with the arguments, waited for; true when it succeeded.
inline bool xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  Child tool(arguments);
  return tool.exits(15000ms) && tool.exitCode() == 0;
}

// Whether the X input focus is on the window or on one inside it.
inline bool focusInside(X11Connection& x, Window window) {
  Display* d = x.display();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  for (Window w = focus; w != 0 && w != PointerRoot; w = platform::x11::parentOf(x, w)) {
    if (w == window) return true;
  }
  return false;
}

// Puts the keyboard focus on a shown window and waits until keys typed now
// reach its program (`pid`): the X input focus inside the window, and the
// program past the focus change (it answered a ping sent after it) and done
// starting up (asleep: under load a toolkit puts the focus on its field
// late). The window manager may take the focus back while it still manages
// a new window, so it is asked again until all hold or the time is up.
inline bool focusForTyping(X11Connection& x, platform::X11Windows& windows, platform::WindowId id,
                           pid_t pid, std::chrono::milliseconds timeout) {
  const auto window = static_cast<Window>(id);
  platform::x11::Pinger pinger(DisplayString(x.display()));
  return eventually(
      [&] {
        return windows.forceForeground(id, true) && focusInside(x, window) &&
               pinger.answers(window, 1000) && platform::x11::processSettles(pid, 2000ms) &&
               focusInside(x, window);
      },
      timeout);
}

// An xterm whose terminal hands over each byte as it is typed (no line
// editing), which cat appends to a file: what a program receives from the
// keyboard, read back as UTF-8. Started with the test and ended with it.
class TypingSink {
 public:
  // `xtermOptions` go before the command, e.g. translations for a paste key.
  explicit TypingSink(const std::shared_ptr<X11Connection>& connection,
                      const std::vector<std::string>& xtermOptions = {})
      : x_(connection),
        windows_(connection),
        title_(uniqueName("sink")),
        file_("/tmp/quillon-" + title_ + ".txt"),
        terminal_(command(xtermOptions), {"LC_ALL=C.UTF-8"}) {}
  ~TypingSink() { std::remove(file_.c_str()); }
  TypingSink(const TypingSink&) = delete;
  TypingSink& operator=(const TypingSink&) = delete;

  // Waits until the terminal is shown, reads the keyboard byte by byte and
  // takes keys typed now; false when that did not happen in time.
  bool ready() {
    const auto shown = shownWindow(windows_, title_, kProgramStart);
    // The file appears once the terminal no longer waits for whole lines.
    struct stat info {};
    return shown && eventually([&] { return ::stat(file_.c_str(), &info) == 0; }, kProgramStart) &&
           focusForTyping(*x_, windows_, shown->id, terminal_.pid(), kProgramStart);
  }

  std::string received() const { return readFile(file_); }
  pid_t pid() const { return terminal_.pid(); }

  // Waits until at least `bytes` bytes have arrived; then the whole text.
  std::string waitFor(std::size_t bytes, std::chrono::milliseconds timeout = 10000ms) const {
    struct stat info {};
    eventually(
        [&] {
          return ::stat(file_.c_str(), &info) == 0 &&
                 static_cast<std::size_t>(info.st_size) >= bytes;
        },
        timeout);
    return received();
  }

  std::size_t size() const {
    struct stat info {};
    return ::stat(file_.c_str(), &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
  }

 private:
  std::vector<std::string> command(const std::vector<std::string>& xtermOptions) const {
    std::vector<std::string> argv{"xterm", "-u8", "-T", title_};
    argv.insert(argv.end(), xtermOptions.begin(), xtermOptions.end());
    // The file is created only after the terminal mode is set, so its
    // existence tells that typing may start.
    argv.insert(argv.end(), {"-e", "sh", "-c", "stty -icanon && exec cat > '" + file_ + "'"});
    return argv;
  }

  std::shared_ptr<X11Connection> x_;
  platform::X11Windows windows_;
  std::string title_;
  std::string file_;
  Child terminal_;
};

// The pointer buttons and keys held down now, named; empty when none.
inline std::string heldDown(X11Connection& x) {
  Display* d = x.display();
  Window rootReturn = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(d, x.root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
  std::string held;
  const struct {
    unsigned bit;
    const char* name;
  } bits[] = {{Button1Mask, "button 1"}, {Button2Mask, "button 2"}, {Button3Mask, "button 3"},
              {ShiftMask, "Shift"},      {ControlMask, "Control"},  {Mod1Mask, "Mod1"},
              {Mod4Mask, "Mod4"}};
  for (const auto& b : bits) {
    if (mask & b.bit) held += std::string(b.name) + " ";
  }
  char keys[32] = {};
  XQueryKeymap(d, keys);
  for (int code = 0; code < 256; ++code) {
    if (keys[code / 8] & (1 << (code % 8))) held += "keycode " + std::to_string(code) + " ";
  }
  return held;
}

// Nothing held down, waiting a bounded time: while the window manager holds
// pointer events for a click binding, the server still shows the button down.
// The text of what is held when something stays down.
inline std::string heldDownAfterwards(X11Connection& x) {
  std::string held;
  eventually([&] {
    held = heldDown(x);
    return held.empty();
  });
  return held;
}

// A fresh folder under the temporary folder, named after `name`, holding a
// HOME and XDG data and config folders: a Stavo started with
// stavoEnvironment() sees no settings of the person's or of another run.
// Empty when it cannot be made.
inline std::string makeStavoFolders(const std::string& name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) return {};
  const std::string dir = std::filesystem::canonical(pattern).string();
  for (const char* sub : {"home", "data", "config"}) {
    std::filesystem::create_directories(dir + "/" + sub);
  }
  return dir;
}

inline std::vector<std::string> stavoEnvironment(const std::string& dir) {
  return {"HOME=" + dir + "/home", "XDG_DATA_HOME=" + dir + "/data",
          "XDG_CONFIG_HOME=" + dir + "/config"};
}

// With more variables ("NAME=value"), which win over the test's own too.
inline std::vector<std::string> stavoEnvironment(const std::string& dir,
                                                 const std::vector<std::string>& more) {
  std::vector<std::string> environment = stavoEnvironment(dir);
  environment.insert(environment.end(), more.begin(), more.end());
  return environment;
}

}  // namespace quillon::desktop_test
