#pragma once
// Jumps, labels, links to other macro files and the return stack.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_expander.h"
#include "model/macro_document.h"
#include "platform/files.h"

namespace quillon::player {

struct Label {
  std::string name;  // CP932, trimmed, not expanded
  int list = 0;      // 1-3
  int line = 0;      // 1-based
};

// Labels of the three lists, Begin, Repeat, End, top to bottom; empty names
// are left out.
std::vector<Label> buildLabelTable(const model::MacroDocument& document);
const Label* findLabel(const std::vector<Label>& labels, std::string_view name);

// The player services flow control uses.
class FlowHost {
 public:
  virtual ~FlowHost() = default;
  virtual model::MacroDocument& document() = 0;
  virtual int currentPass() const = 0;     // 0-based
  virtual int repeatTotal() const = 0;
  virtual int repeatCount() const = 0;     // the repeat count as an integer (1 when not one)
  virtual int runningListNumber() const = 0;  // 1-3 (0 none) of the current step
  virtual int currentIndex() const = 0;    // 0-based index of the current step in its list
  virtual bool stepPlaying() const = 0;
  virtual void setLinkFlag(bool on) = 0;
  virtual void stop() = 0;
  virtual void stopForLink() = 0;
  virtual void finish() = 0;
  // Shows list (1-3) and 1-based line; false (and playing stopped) otherwise.
  virtual bool selectLine(int list, int line) = 0;
  // Plays from the selected line; with a pass p >= 1 in the Repeat list the
  // Repeat total becomes (p - 1) * length + index.
  virtual void playFromSelected(std::optional<int> pass) = 0;
  // As playFromSelected, with the Repeat counters given (index, total) and
  // the position advanced by one line; pops the return stack's top entry.
  virtual void resumeAfterReturn(int repeatIndex, int repeatTotal) = 0;
  virtual void start() = 0;
  virtual bool openByPath(const std::string& path) = 0;
  virtual void newDocument() = 0;
  virtual void warn(const std::string& message) = 0;  // CP932, OK button
};

class FlowControl {
 public:
  // `expander` gives the jump and link fields their full expansion; without
  // one the fields are taken as written.
  FlowControl(FlowHost& host, platform::Files& files, model::FieldExpander* expander = nullptr);
  // At every start of play.
  void rebuildLabels();
  const std::vector<Label>& labels() const { return labels_; }
  // A "ｼﾞｬﾝﾌﾟ" step, or a recogniser's "list,line".
  void jump(const std::string& parameter);
  // A "連携Ａ", "連携Ｂ" or "連携Ｃ" step.
  void link(const std::string& kindTag, const std::string& parameter);
  // The End list ran out (or "ﾌｧｲﾙ終了") with a non-empty return stack.
  void returnToCaller();
  bool hasReturnPoint() const { return !returnStack_.empty(); }
  const std::vector<std::string>& returnStack() const { return returnStack_; }
  void popReturnPoint();
  void clearReturnStack() { returnStack_.clear(); }

 private:
  FlowHost& host_;
  platform::Files& files_;
  model::FieldExpander* expander_;
  std::vector<Label> labels_;
  std::vector<std::string> returnStack_;  // back() is the top
};

}  // namespace quillon::player
