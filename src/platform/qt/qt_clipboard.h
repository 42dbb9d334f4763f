#pragma once
// The system clipboard's text through Qt.
#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace quillon::platform {

// The CLIPBOARD selection as text, converted between CP932 and UTF-8 here.
// Needs a QGuiApplication; reading another program's selection waits for it
// (Qt's own time-out), and what this program puts there is served by the
// event loop of the GUI thread. Characters CP932 lacks read as "?".
class QtClipboard : public Clipboard {
 public:
  std::optional<std::string> text() override;
  bool setText(const std::string& cp932) override;
};

}  // namespace quillon::platform
