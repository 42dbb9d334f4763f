#pragma once
// Watching the real mouse and keyboard through the X RECORD extension.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/input_hooks.h"

namespace quillon::platform {

// Each start opens two connections of its own (one to control the record
// context, one that the reading thread blocks on) and stop closes both; no
// grab is taken, so every event still reaches its window. Keys are translated
// back to virtual keys through the same table the XTest input types with.
class X11InputHooks final : public InputHooks {
 public:
  // `displayName`: nullptr for $DISPLAY.
  explicit X11InputHooks(const char* displayName = nullptr);
  ~X11InputHooks() override;

  bool start(std::function<void()> wake) override;
  void stop() override;
  std::vector<HookEvent> take() override;
  bool running() const override;

  // Whether the server offers RECORD, asked on a connection opened for it.
  static bool available(const char* displayName = nullptr);

  // One watch: its connections and thread (x11_input_hooks.cpp).
  struct Session;

 private:
  std::string displayName_;
  std::unique_ptr<Session> session_;
  mutable std::mutex mutex_;
  std::vector<HookEvent> queue_;
  std::function<void()> wake_;

  void deliver(const HookEvent& event);
  friend struct SessionAccess;
};

}  // namespace quillon::platform
