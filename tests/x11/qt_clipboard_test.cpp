#include <gtest/gtest.h>
// Qt's headers before Xlib's: Xlib defines Bool, Status and None as macros.
#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <future>

#include "platform/cp932.h"
#include "platform/qt/qt_clipboard.h"
#include "support/desktop_support.h"

namespace quillon::desktop_test {
namespace {

// Another program's side of the CLIPBOARD selection, in plain Xlib on a
// connection of its own.
class SelectionPeer {
 public:
  SelectionPeer() : x_(X11Connection::open()) {
    window_ = XCreateSimpleWindow(x_->display(), x_->root(), 0, 0, 1, 1, 0, 0, 0);
  }
  ~SelectionPeer() { XDestroyWindow(x_->display(), window_); }

  // The selection's text as UTF8_STRING; nullopt when none came in time.
  std::optional<std::string> read() {
    Display* d = x_->display();
    XConvertSelection(d, x_->atom("CLIPBOARD"), x_->atom("UTF8_STRING"), x_->atom("PEER_TEXT"),
                      window_, CurrentTime);
    XFlush(d);
    std::optional<std::string> text;
    eventually([&] {
      XEvent event;
      while (XPending(d) > 0) {
        XNextEvent(d, &event);
        if (event.type != SelectionNotify) continue;
        if (event.xselection.property == 0) return true;
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(d, window_, x_->atom("PEER_TEXT"), 0, 1 << 16, True, AnyPropertyType,
                           &type, &format, &count, &after, &data);
        if (data) {
          text = std::string(reinterpret_cast<char*>(data), count);
          XFree(data);
        }
        return true;
      }
      return false;
    });
    return text;
  }

  // Owns the selection and serves `utf8` until `stop` is set.
  void serve(const std::string& utf8, const std::atomic<bool>& stop, std::promise<void>& owning) {
    Display* d = x_->display();
    XSetSelectionOwner(d, x_->atom("CLIPBOARD"), window_, CurrentTime);
    XSync(d, False);
    owning.set_value();
    while (!stop) {
      XEvent event;
      if (XPending(d) == 0) {
        std::this_thread::sleep_for(2ms);
        continue;
      }
      XNextEvent(d, &event);
      if (event.type != SelectionRequest) continue;
      const XSelectionRequestEvent& request = event.xselectionrequest;
      XSelectionEvent reply{};
      reply.type = SelectionNotify;
      reply.requestor = request.requestor;
      reply.selection = request.selection;
      reply.target = request.target;
      reply.time = request.time;
      reply.property = 0;
      if (request.target == x_->atom("TARGETS")) {
        const Atom targets[] = {x_->atom("UTF8_STRING"), x_->atom("TARGETS")};
        XChangeProperty(d, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 2);
        reply.property = request.property;
      } else if (request.target == x_->atom("UTF8_STRING")) {
        XChangeProperty(d, request.requestor, request.property, request.target, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8.data()),
                        static_cast<int>(utf8.size()));
        reply.property = request.property;
      }
      XSendEvent(d, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
      XFlush(d);
    }
  }

 private:
  std::shared_ptr<X11Connection> x_;
  Window window_ = 0;
};

class QtClipboardTest : public DesktopTest {
 protected:
  static QGuiApplication& application() {
    static int argc = 1;
    static char name[] = "x11_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return app;
  }
  void SetUp() override {
    DesktopTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    application();
  }

  platform::QtClipboard clipboard;
};

TEST_F(QtClipboardTest, OtherProgramsReadWhatIsSetInUtf8) {
  const std::string text = cp932::sj("クリップ ﾃｷｽﾄ 髙① ~\\");
  ASSERT_TRUE(clipboard.setText(text));
  EXPECT_EQ(clipboard.text(), text);

  // Our event loop must run to serve the other program.
  SelectionPeer peer;
  auto read = std::async(std::launch::async, [&] { return peer.read(); });
  ASSERT_TRUE(eventually([&] {
    QCoreApplication::processEvents();
    return read.wait_for(0ms) == std::future_status::ready;
  }));
  EXPECT_EQ(read.get(), cp932::toUtf8(text));
}

TEST_F(QtClipboardTest, TextOfAnotherProgramArrivesInCp932) {
  SelectionPeer peer;
  std::atomic<bool> stop = false;
  std::promise<void> owning;
  std::thread owner([&] { peer.serve("外から①ｶﾅ😀", stop, owning); });
  owning.get_future().wait();
  // Qt learns of the new owner through its event loop.
  const auto expected = cp932::sj("外から①ｶﾅ") + "?";
  const bool arrived = eventually([&] {
    QCoreApplication::processEvents();
    return clipboard.text() == expected;
  });
  stop = true;
  owner.join();
  EXPECT_TRUE(arrived) << "read: " << clipboard.text().value_or("(none)");
}

}  // namespace
}  // namespace quillon::desktop_test
