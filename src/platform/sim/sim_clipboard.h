#pragma once
#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace quillon::platform::sim {

// A clipboard held in memory. `failReads` makes every read fail, as a
// clipboard whose owner does not answer.
class SimClipboard : public Clipboard {
 public:
  std::optional<std::string> text() override {
    ++reads;
    if (failReads || !content) return std::nullopt;
    return content;
  }
  bool setText(const std::string& cp932) override {
    if (failWrites) return false;
    content = cp932;
    ++writes;
    return true;
  }

  std::optional<std::string> content;
  bool failReads = false;
  bool failWrites = false;
  int reads = 0;
  int writes = 0;
};

}  // namespace quillon::platform::sim
