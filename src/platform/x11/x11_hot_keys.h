#pragma once
// Hot keys as passive key grabs on the root window, on a connection of their
// own so that its events are only the grabbed keys. A grab is made once per
// combination of the lock modifiers (Caps, Num and Scroll Lock), so a key
// works whichever locks are on. Closing the connection ends every grab.
#include <X11/Xlib.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/hot_keys.h"
#include "platform/x11/x11_connection.h"

namespace quillon::platform::x11 {

class X11HotKeys : public HotKeys {
 public:
  // nullptr when the display cannot be opened.
  static std::unique_ptr<X11HotKeys> open(const char* displayName = nullptr);
  ~X11HotKeys() override;

  HotKeyResult registerKey(int slot, HotKey key) override;
  void unregisterKey(int slot) override;
  void setHandler(std::function<void(int slot)> handler) override { handler_ = std::move(handler); }

  // The connection's socket: when it turns readable, call dispatch().
  int fd() const;
  // Reads every pending event and calls the handler for grabbed keys.
  void dispatch();

 private:
  explicit X11HotKeys(std::shared_ptr<X11Connection> connection);
  struct Grab {
    KeyCode keycode = 0;
    unsigned modifiers = 0;
  };
  // Every combination of the lock masks this keyboard has.
  std::vector<unsigned> lockCombinations() const;
  void ungrab(const Grab& grab, const std::vector<unsigned>& locks);

  std::shared_ptr<X11Connection> x_;
  std::map<int, Grab> slots_;
  std::function<void(int)> handler_;
};

}  // namespace quillon::platform::x11
