#pragma once
#include <optional>
#include <string>

namespace quillon::platform {

// What a message box shows. Texts are CP932.
struct MessageBoxRequest {
  enum class Buttons { Ok, Abort, OkAbort, YesNo, YesNoCancel };
  std::string text;
  std::string caption;
  Buttons buttons = Buttons::Ok;
  // Top-left corner on the screen; nullopt = centred as the box decides.
  std::optional<int> left;
  std::optional<int> top;
  std::string boxColour;   // colour name or number as the step gives it; empty = default
  std::string textColour;  // empty = black
  bool warning = false;    // warning icon and sound (program messages, not steps)
};

enum class MessageBoxAnswer { Ok, Abort, Yes, No, Cancel, Closed };

// Modal dialogs that steps and the player show. Each call returns when the
// dialog closes; meanwhile the program's event loop keeps running (timers
// fire), as in a nested message loop.
class Prompter {
 public:
  virtual ~Prompter() = default;
  virtual MessageBoxAnswer messageBox(const MessageBoxRequest& request) = 0;
  // Closes the message box that is open, as its title-bar close button does;
  // nothing when none is open.
  virtual void closeMessageBox() = 0;
  // Input box; nullopt when cancelled.
  virtual std::optional<std::string> inputBox(const std::string& caption,
                                              const std::string& prompt,
                                              const std::string& initial) = 0;
};

}  // namespace quillon::platform
