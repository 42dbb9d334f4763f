#pragma once
// Other programs' controls and menu bars through AT-SPI: the accessible tree
// of the application that owns an X window. The accessibility bus is joined
// on first use, so programs that never touch controls pay nothing.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/windows.h"
#include "platform/x11/atspi_bus.h"
#include "platform/x11/atspi_tree.h"

namespace quillon::platform {

class AtspiControls final : public Controls {
 public:
  // Every call to another program is bounded by this; a program that does not
  // answer in time gives noAnswer (an empty list where no result is given).
  static constexpr int kDefaultTimeoutMs = 2000;

  explicit AtspiControls(Windows& windows, int timeoutMs = kDefaultTimeoutMs);
  ~AtspiControls() override;

  std::vector<ControlInfo> controlsOf(WindowId window) override;
  std::vector<ControlInfo> controlNames(WindowId window) override;
  ControlInfo control(ControlId id) override;
  ControlResult click(ControlId id, int holdMs) override;
  ControlText readText(ControlId id) override;
  ControlResult writeText(ControlId id, std::string_view text) override;
  ControlCheck readCheck(ControlId id) override;
  ControlResult setCheck(ControlId id, bool checked) override;
  ControlResult selectEntry(ControlId id, std::string_view text, bool exact) override;
  std::vector<std::string> tabCaptions(ControlId id) override;
  ControlResult selectTab(ControlId id, int index) override;
  ControlResult scrollTo(ControlId id, bool vertical, int position) override;
  ControlResult wheel(ControlId id, int delta) override;
  ControlResult focus(ControlId id) override;
  ControlResult setDateTime(ControlId id, std::string_view dateTime) override;
  std::vector<MenuEntry> menuOf(WindowId window) override;
  ControlResult invokeMenuCommand(WindowId window, int commandId) override;

  // The window's frame in its application's tree: done, notFound (no such
  // window, or no frame of its program has its title), noAnswer.
  struct Frame {
    ControlResult result = ControlResult::notFound;
    atspi::ObjectRef ref;
  };
  Frame frameOf(WindowId window);

 private:
  struct Probe {
    ControlResult result = ControlResult::notFound;
    atspi::Node node;
  };
  struct Menu {
    ControlResult result = ControlResult::notFound;
    std::vector<MenuEntry> entries;
    std::vector<atspi::ObjectRef> commands;  // the command items, by identifier - 1
  };

  atspi::Bus* bus();
  std::vector<ControlInfo> readControls(WindowId window, atspi::Asking asking);
  ControlId idOf(const atspi::ObjectRef& ref);
  // The control's node as it is now.
  Probe probe(ControlId id);
  ControlInfo describe(const atspi::Node& node, std::string text, int depth);
  // The text a control shows: an editable text's contents, else its name (UTF-8).
  std::string textOf(const atspi::Node& node);
  // Runs the first of the named actions (case ignored) the object offers.
  ControlResult act(const atspi::ObjectRef& ref, std::initializer_list<const char*> names);
  // The direct children of the object.
  atspi::Tree childrenOf(const atspi::ObjectRef& ref);
  // The first direct child that takes text (a combo box's entry, ...).
  std::optional<atspi::ObjectRef> editableChildOf(const atspi::ObjectRef& ref);
  // The scroll bar that scrolls the control in that direction: itself when
  // it is a scroll bar or slider lying that way, else a bar among its
  // children or its scroll pane's; none when there is none.
  std::optional<atspi::Node> scrollBarOf(const atspi::Node& control, bool vertical);
  ControlResult setValue(const atspi::ObjectRef& ref, double value);
  Menu menu(WindowId window);

  Windows& windows_;
  int timeoutMs_;
  bool busTried_ = false;
  std::unique_ptr<atspi::Bus> bus_;
  std::map<atspi::ObjectRef, ControlId> ids_;
  std::vector<atspi::ObjectRef> refs_;  // by id - 1
  std::map<ControlId, int> depths_;     // as the last table found them
  std::map<std::string, int> pids_;     // bus name of a program -> its process id
  struct KnownFrame {
    int pid = 0;
    atspi::ObjectRef ref;
  };
  std::map<WindowId, KnownFrame> frames_;
  atspi::LastingCache lasting_;
};

}  // namespace quillon::platform
