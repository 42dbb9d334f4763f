#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/network.h"

namespace quillon::platform::sim {

// The dial-up connections of the simulated machine. A dialled connection
// appears connecting; a hung-up one stays listed for `listedAfterHangUp`
// more refreshes, as a real one takes a moment to go.
class SimDialUp : public DialUp {
 public:
  using State = DialUpConnection::State;

  static DialUpConnection connection(const std::string& id, State state,
                                     const std::string& kind = "gsm") {
    return {id, "uuid-" + id, kind, state};
  }

  std::vector<DialUpConnection> activeConnections() override {
    ++refreshes;
    if (onRefresh) onRefresh();
    for (auto it = leaving_.begin(); it != leaving_.end();) {
      if (it->second-- > 0) {
        ++it;
        continue;
      }
      std::erase_if(active, [&](const DialUpConnection& c) { return c.uuid == it->first; });
      it = leaving_.erase(it);
    }
    return active;
  }
  bool dial(const DialRequest& request) override {
    dialled.push_back(request);
    if (!dialStarts) return false;
    active.push_back(connection(request.entry, State::Connecting));
    return true;
  }
  bool hangUp(const DialUpConnection& c) override {
    hungUp.push_back(c.id);
    leaving_.emplace(c.uuid, listedAfterHangUp);
    return true;
  }

  // The first active connection connected (true), still dialling (false),
  // or none.
  void setFirst(std::optional<bool> connected) {
    active.clear();
    if (connected)
      active.push_back(connection("first", *connected ? State::Connected : State::Connecting));
  }

  std::vector<DialUpConnection> active;
  bool dialStarts = true;
  int listedAfterHangUp = 0;
  std::vector<DialRequest> dialled;
  std::vector<std::string> hungUp;  // ids
  int refreshes = 0;
  std::function<void()> onRefresh;  // on every listing

 private:
  std::map<std::string, int> leaving_;  // uuid -> refreshes it is still listed for
};

}  // namespace quillon::platform::sim
