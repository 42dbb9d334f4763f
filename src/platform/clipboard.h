#pragma once
#include <optional>
#include <string>

namespace quillon::platform {

// The system clipboard's text. Texts are CP932 bytes here; the backend
// converts to and from UTF-8 at the edge.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The clipboard's text; nullopt when it cannot be read (no text on it, the
  // owner does not answer).
  virtual std::optional<std::string> text() = 0;
  // Replaces the whole content with one text; false when that failed.
  virtual bool setText(const std::string& cp932) = 0;
};

}  // namespace quillon::platform
