#pragma once
// What the option dialogs show besides themselves: messages and the file and
// folder choosers. An empty member uses Qt's own box or chooser.
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace quillon::ui {

struct OptionsPrompts {
  std::function<void(const std::string& message)> warn;    // CP932
  std::function<void(const std::string& message)> inform;  // CP932
  // Native paths; nullopt when cancelled.
  std::function<std::optional<std::string>(const std::string& initial)> chooseMacroFile;
  std::function<std::optional<std::string>(const std::string& initial)> chooseFolder;
};

// Fills the empty members with Qt's boxes and choosers over `parent`.
OptionsPrompts withQtPrompts(OptionsPrompts prompts, QWidget* parent);

}  // namespace quillon::ui
