#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prompter.h"

namespace quillon::platform::sim {

// Dialogs answered by the test. Every box and input box is recorded; answers
// are taken from the queues (a message box answers OK and an input box
// cancels when its queue is empty). `whileOpen` runs while a dialog is open,
// as the nested event loop of a modal dialog does: a test drives the clock
// there. A box closed through closeMessageBox() meanwhile answers Closed.
class SimPrompter : public Prompter {
 public:
  struct InputRequest {
    std::string caption, prompt, initial;
  };

  MessageBoxAnswer messageBox(const MessageBoxRequest& request) override {
    messages.push_back(request);
    boxOpen_ = true;
    closedWhileOpen_ = false;
    if (whileOpen) whileOpen();
    boxOpen_ = false;
    if (closedWhileOpen_) return MessageBoxAnswer::Closed;
    if (answers.empty()) return MessageBoxAnswer::Ok;
    const MessageBoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void closeMessageBox() override {
    ++closeRequests;
    if (boxOpen_) closedWhileOpen_ = true;
  }
  std::optional<std::string> inputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) override {
    inputs.push_back({caption, prompt, initial});
    if (whileOpen) whileOpen();
    if (inputAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
  }

  bool boxOpen() const { return boxOpen_; }

  std::vector<MessageBoxRequest> messages;
  std::deque<MessageBoxAnswer> answers;
  std::vector<InputRequest> inputs;
  std::deque<std::optional<std::string>> inputAnswers;
  std::function<void()> whileOpen;
  int closeRequests = 0;

 private:
  bool boxOpen_ = false;
  bool closedWhileOpen_ = false;
};

}  // namespace quillon::platform::sim
