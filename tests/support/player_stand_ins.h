#pragma once
// The window and the documents as the player sees them, recording what it
// does to them, and operation lines written as the item editor writes them:
// for the player's own tests and for those driving a player on a real desktop.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/macro_document.h"
#include "model/operation_line.h"
#include "platform/cp932.h"
#include "player/document_host.h"
#include "player/player_view.h"

namespace quillon::player::testing {

using cp932::sj;
using model::ListKind;

// The window as the player drives it; the selection is kept like a list box.
class RecordingView : public PlayerView {
 public:
  void setApplicationTitle(const std::string& title) override { titles.push_back(title); }
  void setTrayTip(const std::string& tip) override { trayTip = tip; }
  void setTrayIcon(TrayIcon icon) override { trayIcons.push_back(icon); }
  void setApplicationIconOn(bool on) override { applicationIconOn = on; }
  void setCaption(const std::string& text) override {
    caption_ = text;
    captions.push_back(text);
  }
  std::string caption() const override { return caption_; }
  void setStatusPanel(int index, const std::string& text) override { panels[index] = text; }
  void setProgress(int position, int maximum) override {
    progress = position;
    progressMaximum = maximum;
  }
  void selectLine(ListKind list, int index) override {
    active = list;
    selected = index;
    selections.push_back({list, index});
  }
  ListKind activeList() const override { return active; }
  int singleSelectedLine() const override { return selected; }
  void enterPlayingState() override { ++playingStates; }
  void enterIdleState() override { ++idleStates; }
  void setPlayControls(bool start, bool stop, bool pause) override {
    startEnabled = start;
    stopEnabled = stop;
    pauseEnabled = pause;
  }
  void setPauseShowsResume(bool resume) override { pauseShowsResume = resume; }
  void minimiseMainWindow() override { ++minimised; }
  void restoreMainWindow() override { ++restored; }
  void bringMainWindowToFront() override { ++broughtToFront; }
  void closeMainWindow() override { ++closed; }
  void hideManualRecorder() override {}
  void setStartStopHotKeyEnabled(bool enabled) override { hotKeyEnabled = enabled; }

  // Titles that contain `part`.
  std::vector<std::string> titlesWith(std::string_view part) const {
    std::vector<std::string> found;
    for (const std::string& t : titles) {
      if (t.find(part) != std::string::npos) found.push_back(t);
    }
    return found;
  }

  struct Selection {
    ListKind list;
    int index;
    bool operator==(const Selection&) const = default;
  };

  std::vector<std::string> titles, captions;
  std::string trayTip;
  std::vector<TrayIcon> trayIcons;
  bool applicationIconOn = true;
  std::map<int, std::string> panels;
  int progress = 0, progressMaximum = 0;
  ListKind active = ListKind::Begin;
  int selected = -1;
  std::vector<Selection> selections;
  int playingStates = 0, idleStates = 0;
  bool startEnabled = true, stopEnabled = false, pauseEnabled = false;
  bool pauseShowsResume = false;
  int minimised = 0, restored = 0, broughtToFront = 0, closed = 0;
  bool hotKeyEnabled = true;

 private:
  std::string caption_;
};

class FakeDocuments : public DocumentHost {
 public:
  model::MacroDocument& document() override { return doc; }
  bool save() override {
    ++saves;
    return true;
  }
  bool openByPath(const std::string& path) override {
    const auto it = library.find(path);
    if (it == library.end()) return false;
    doc = it->second;
    return true;
  }
  void newDocument() override { doc = model::MacroDocument{}; }

  model::MacroDocument doc;
  std::map<std::string, model::MacroDocument> library;
  int saves = 0;
};

// One operation line, written as the item editor writes it.
struct Line {
  int delay = 0;
  std::string tag = "左ｸﾘｯｸ";  // UTF-8; converted when built
  std::string parameter = {};  // CP932
  int x = 0, y = 0;
  char repeatKey = ',';
  int xStep = 0, yStep = 0;
  int conditionFlag = 0;
  char conditionCode = '0';
  std::string conditionParameter = {};
  int timeout = 0;
  int commentOut = 0;

  std::string in(ListKind list) const {
    model::StepColumns s;
    s.delay = delay;
    s.x = x;
    s.y = y;
    s.kindTag = sj(tag);
    s.parameter = parameter;
    s.repeatKey = repeatKey;
    s.xStep = xStep;
    s.yStep = yStep;
    s.conditionFlag = conditionFlag;
    s.conditionCode = conditionCode;
    s.conditionParameter = conditionParameter;
    s.timeout = timeout;
    s.commentOut = commentOut;
    return model::buildLine(s, list);
  }
};

}  // namespace quillon::player::testing
