#pragma once
// What the tests against the real desktop share: the connection, programs
// started for one test, windows of the test's own, bounded waiting, windows
// found by title, pixels of captures, and the check that nothing stays held
// down.
#include <gtest/gtest.h>
// Xlib's headers after GoogleTest's: they define None as a macro.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/screen.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_windows.h"
#include "support/eventually.h"

extern char** environ;

namespace quillon::desktop_test {

using namespace std::chrono_literals;
using platform::x11::X11Connection;

using test_support::eventually;

// A name no other test run uses.
inline std::string uniqueName(const std::string& stem) {
  static int counter = 0;
  return stem + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
}

// Unicode characters as UTF-8.
inline std::string utf8Of(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A pixel of a captured image.
inline platform::Rgb pixelAt(const platform::Image& image, int x, int y) {
  const std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[2], p[1], p[0]};
}

// The visible top-level window with the title (CP932, as the list gives
// titles), waiting a bounded time for the window manager to show it; of
// several, the last in the list.
inline std::optional<platform::WindowInfo> shownWindow(platform::X11Windows& windows,
                                                       const std::string& title,
                                                       std::chrono::milliseconds timeout = 5000ms) {
  std::optional<platform::WindowInfo> shown;
  eventually(
      [&] {
        for (const auto& w : windows.topLevelWindows()) {
          if (w.title == title && w.visible) shown = w;
        }
        return shown.has_value();
      },
      timeout);
  return shown;
}

// A program started for one test and ended with it (killed if still running).
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    std::vector<std::string> environment(env);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    if (posix_spawnp(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
  }
  ~Child() {
    if (pid_ <= 0 || reaped_) return;
    kill(pid_, SIGCONT);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  // Waits a bounded time for the program to end.
  bool exits(std::chrono::milliseconds timeout = 10000ms) {
    return eventually(
        [&] {
          if (reaped_) return true;
          reaped_ = waitpid(pid_, &status_, WNOHANG) == pid_;
          return reaped_;
        },
        timeout);
  }
  // The exit code once the program has ended normally; -1 otherwise.
  int exitCode() const { return reaped_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

 private:
  pid_t pid_ = 0;
  bool reaped_ = false;
  int status_ = 0;
};

// A window of the test's own on a connection of its own, filled with one
// colour, that records the events it is sent.
class TestWindow {
 public:
  struct Options {
    std::string title;
    std::string className = "QuillonTest";
    platform::Rect rect{200, 200, 320, 240};
    unsigned long rgb = 0x808080;
    bool map = true;
    bool deleteProtocol = false;
  };

  explicit TestWindow(const Options& options) : x_(X11Connection::open()) {
    Display* d = x_->display();
    XSetWindowAttributes attributes{};
    attributes.background_pixel = options.rgb;  // a 24-bit TrueColor screen
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | KeyPressMask | KeyReleaseMask |
                            StructureNotifyMask | FocusChangeMask;
    id_ = XCreateWindow(d, x_->root(), options.rect.left, options.rect.top,
                        static_cast<unsigned>(options.rect.width),
                        static_cast<unsigned>(options.rect.height), 0, CopyFromParent, InputOutput,
                        CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, id_, options.title.c_str());
    XChangeProperty(d, id_, x_->atom("_NET_WM_NAME"), x_->atom("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(options.title.data()),
                    static_cast<int>(options.title.size()));
    std::string name = "quillon-test";
    XClassHint hint{name.data(), const_cast<char*>(options.className.c_str())};
    XSetClassHint(d, id_, &hint);
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = options.rect.left;
    size.y = options.rect.top;
    size.width = options.rect.width;
    size.height = options.rect.height;
    XSetWMNormalHints(d, id_, &size);
    const long pid = getpid();
    XChangeProperty(d, id_, x_->atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    if (options.deleteProtocol) {
      Atom protocol = x_->atom("WM_DELETE_WINDOW");
      XSetWMProtocols(d, id_, &protocol, 1);
    }
    if (options.map) XMapWindow(d, id_);
    XSync(d, False);
  }
  ~TestWindow() {
    XDestroyWindow(x_->display(), id_);
    XSync(x_->display(), False);
  }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;

  Window id() const { return id_; }
  Display* display() const { return x_->display(); }

  void map() {
    XMapWindow(x_->display(), id_);
    XSync(x_->display(), False);
  }

  // Whether the window shows on the screen now.
  bool viewable() {
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_->display(), id_, &attributes) &&
           attributes.map_state == IsViewable;
  }

  // The size of the window itself (without the window manager's frame).
  platform::Size size() {
    XWindowAttributes attributes{};
    XGetWindowAttributes(x_->display(), id_, &attributes);
    return {attributes.width, attributes.height};
  }

  // A point of the window in screen coordinates.
  platform::Point onScreen(int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x_->display(), id_, x_->root(), x, y, &rootX, &rootY, &child);
    return {rootX, rootY};
  }

  // Drops the events received so far.
  void forgetEvents() {
    XSync(x_->display(), False);
    XEvent event;
    while (XPending(x_->display()) > 0) XNextEvent(x_->display(), &event);
  }

  // The next event of one of the types, waiting a bounded time.
  std::optional<XEvent> nextEvent(std::initializer_list<int> types,
                                  std::chrono::milliseconds timeout = 3000ms) {
    std::optional<XEvent> found;
    eventually(
        [&] {
          while (!found && XPending(x_->display()) > 0) {
            XEvent event;
            XNextEvent(x_->display(), &event);
            for (const int type : types) {
              if (event.type == type) found = event;
            }
          }
          return found.has_value();
        },
        timeout);
    return found;
  }

 private:
  std::shared_ptr<X11Connection> x_;
  Window id_ = 0;
};

// Opens the display for the test, or skips it when there is none; afterwards
// checks that no pointer button and no key is left held down and that the
// lock keys are as they were.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests move the pointer, type and close windows: never on a person's desktop.
    const char* testDesktop = std::getenv("QUILLON_TEST_DESKTOP");
    const char* display = std::getenv("DISPLAY");
    if (!testDesktop || !display || std::strcmp(testDesktop, display) != 0) {
      GTEST_SKIP() << "needs the test desktop: run under tests/e2e/with-desktop";
    }
    connection = X11Connection::open();
    ASSERT_TRUE(connection) << "cannot open the test desktop " << display;
    XkbGetIndicatorState(connection->display(), XkbUseCoreKbd, &indicatorsBefore_);
  }

  void TearDown() override {
    if (!connection) return;
    Display* d = connection->display();
    Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(d, connection->root(), &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    const unsigned held = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask |
                          ShiftMask | ControlMask | Mod1Mask | Mod4Mask | Mod5Mask;
    EXPECT_EQ(mask & held, 0u) << "buttons or modifiers left down";
    char keys[32] = {};
    XQueryKeymap(d, keys);
    for (int i = 0; i < 256; ++i) {
      EXPECT_EQ(keys[i / 8] & (1 << (i % 8)), 0) << "keycode " << i << " left down";
    }
    unsigned indicators = 0;
    XkbGetIndicatorState(d, XkbUseCoreKbd, &indicators);
    EXPECT_EQ(indicators, indicatorsBefore_) << "lock keys changed";
  }

  std::shared_ptr<X11Connection> connection;

 private:
  unsigned indicatorsBefore_ = 0;
};

}  // namespace quillon::desktop_test
