#include "platform/x11/atspi_controls.h"

#include <atspi/atspi-constants.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "platform/cp932.h"
#include "platform/name_compare.h"
#include "platform/x11/atspi_roles.h"

namespace quillon::platform {

using atspi::Arg;
using atspi::Batch;
using atspi::CallStatus;
using atspi::Node;
using atspi::ObjectRef;
using atspi::Tree;

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kValue = "org.a11y.atspi.Value";
constexpr std::size_t kMaxText = 512;
// Lines a wheel notch scrolls, as Windows does by default.
constexpr int kLinesPerNotch = 3;
// Roles and interfaces kept of objects seen, at most.
constexpr std::size_t kMaxLasting = 100000;
// How far, in pixels per edge, an unnamed frame may lie from its window's place.
constexpr long kPlaceTolerance = 8;

const ObjectRef kRegistryRoot{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};

ControlResult resultOf(CallStatus status) {
  switch (status) {
    case CallStatus::ok:
      return ControlResult::done;
    case CallStatus::gone:
      return ControlResult::notFound;
    case CallStatus::timedOut:
      return ControlResult::noAnswer;
    case CallStatus::failed:
      break;
  }
  return ControlResult::notPossible;
}

// An answer of true is done; false means the toolkit declined.
ControlResult resultOf(const atspi::Reply& reply) {
  if (!reply.ok()) return resultOf(reply.status());
  return reply.boolean() ? ControlResult::done : ControlResult::notPossible;
}

bool checkedIn(const Node& node) {
  return node.has(ATSPI_STATE_CHECKED) ||
         (node.role == ATSPI_ROLE_TOGGLE_BUTTON && node.has(ATSPI_STATE_PRESSED));
}

bool enabledIn(const Node& node) {
  return node.has(ATSPI_STATE_SENSITIVE) || node.has(ATSPI_STATE_ENABLED);
}

// Controls whose own value is their scroll position.
bool barRole(std::uint32_t role) {
  return role == ATSPI_ROLE_SCROLL_BAR || role == ATSPI_ROLE_SLIDER;
}

bool checkable(const Node& node) {
  return atspi::checkableRole(node.role) || node.has(ATSPI_STATE_CHECKABLE);
}

std::string cp932Text(const std::string& utf8, std::size_t max = std::string::npos) {
  const std::string text = cp932::fromUtf8(utf8);
  return max == std::string::npos ? text : std::string(cp932::truncateAtCharBoundary(text, max));
}

// Bounded waiting for a state another program sets in its own time.
template <class Condition>
bool within(int timeoutMs, Condition&& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

AtspiControls::AtspiControls(Windows& windows, int timeoutMs)
    : windows_(windows), timeoutMs_(timeoutMs) {}

AtspiControls::~AtspiControls() = default;

atspi::Bus* AtspiControls::bus() {
  if (!busTried_) {
    busTried_ = true;
    bus_ = atspi::Bus::connect(timeoutMs_);
  }
  return bus_.get();
}

ControlId AtspiControls::idOf(const ObjectRef& ref) {
  const auto [it, added] = ids_.emplace(ref, refs_.size() + 1);
  if (added) refs_.push_back(ref);
  return it->second;
}

AtspiControls::Frame AtspiControls::frameOf(WindowId window) {
  const auto info = windows_.window(window);
  if (!info) return {};
  atspi::Bus* b = bus();
  if (!b) return {ControlResult::notPossible, {}};

  // The frame found before is still the window's while it exists and the
  // window still belongs to the same process (X window ids are reused).
  if (const auto known = frames_.find(window); known != frames_.end()) {
    if (known->second.pid == info->pid) {
      Batch batch(*b);
      const auto& reply = batch.reply(batch.call(known->second.ref, kAccessible, "GetState"));
      if (reply.ok() && !((reply.states() >> ATSPI_STATE_DEFUNCT) & 1u)) {
        return {ControlResult::done, known->second.ref};
      }
      if (reply.status() == CallStatus::timedOut) return {ControlResult::noAnswer, {}};
    }
    frames_.erase(known);
  }

  Batch registry(*b);
  const auto& appsReply = registry.reply(registry.call(kRegistryRoot, kAccessible, "GetChildren"));
  if (!appsReply.ok()) return {resultOf(appsReply.status()), {}};
  const auto apps = appsReply.objects();

  // Process ids of programs not seen before; a bus name is never reused.
  Batch pidBatch(*b);
  std::vector<std::pair<std::string, std::size_t>> asked;
  for (const auto& app : apps) {
    if (pids_.count(app.bus)) continue;
    asked.emplace_back(app.bus, pidBatch.call({"org.freedesktop.DBus", "/org/freedesktop/DBus"},
                                              "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                              {Arg::s(app.bus)}));
  }
  for (const auto& [name, index] : asked) {
    const auto& reply = pidBatch.reply(index);
    if (reply.ok()) pids_[name] = static_cast<int>(reply.uint32());
  }

  // The top-level objects of the window's program.
  Batch frameBatch(*b);
  std::vector<std::size_t> frameLists;
  for (const auto& app : apps) {
    const auto pid = pids_.find(app.bus);
    if (info->pid != 0 && (pid == pids_.end() || pid->second != info->pid)) continue;
    frameLists.push_back(frameBatch.call(app, kAccessible, "GetChildren"));
  }
  bool silent = false;
  std::vector<Node> frames;
  for (const std::size_t index : frameLists) {
    const auto& reply = frameBatch.reply(index);
    if (reply.status() == CallStatus::timedOut) silent = true;
    for (auto& ref : reply.objects()) frames.push_back(Node{.ref = std::move(ref)});
  }
  Batch nameBatch(*b);
  std::vector<std::pair<std::size_t, std::size_t>> questions;
  for (const auto& frame : frames) {
    questions.emplace_back(nameBatch.property(frame.ref, kAccessible, "Name"),
                           nameBatch.call(frame.ref, "org.a11y.atspi.Component", "GetExtents",
                                          {Arg::u(ATSPI_COORD_TYPE_SCREEN)}));
  }
  // Of several frames with the title, the one whose place is nearest the
  // window's. A frame without a name (GTK's header bars leave it empty) is
  // the window's only when it covers the window's place.
  std::optional<ObjectRef> best, unnamed;
  long bestDistance = LONG_MAX, unnamedDistance = 4 * kPlaceTolerance + 1;
  for (std::size_t k = 0; k < frames.size(); ++k) {
    const auto& nameReply = nameBatch.reply(questions[k].first);
    if (nameReply.status() == CallStatus::timedOut) silent = true;
    if (!nameReply.ok()) continue;
    const std::string name = cp932Text(nameReply.string());
    if (name != info->title && !name.empty()) continue;
    const auto box = nameBatch.reply(questions[k].second).ints();
    long distance = LONG_MAX - 1;
    if (box.size() == 4) {
      distance = std::labs(long{box[0]} - info->left) + std::labs(long{box[1]} - info->top) +
                 std::labs(long{box[2]} - info->width) + std::labs(long{box[3]} - info->height);
    }
    if (name == info->title && distance < bestDistance) {
      bestDistance = distance;
      best = frames[k].ref;
    } else if (name.empty() && distance < unnamedDistance) {
      unnamedDistance = distance;
      unnamed = frames[k].ref;
    }
  }
  if (!best) best = unnamed;
  if (!best) return {silent ? ControlResult::noAnswer : ControlResult::notFound, {}};
  frames_[window] = {info->pid, *best};
  return {ControlResult::done, *best};
}

std::string AtspiControls::textOf(const Node& node) {
  ObjectRef field;
  if ((node.interfaces & atspi::kText) && (node.interfaces & atspi::kEditableText)) {
    field = node.ref;
  } else if (node.role == ATSPI_ROLE_COMBO_BOX) {
    // A combo box with an entry reads as its entry, as on Windows (and as
    // it is written).
    if (const auto entry = editableChildOf(node.ref)) field = *entry;
  }
  if (!field.empty()) {
    Batch batch(*bus());
    const auto& reply =
        batch.reply(batch.call(field, "org.a11y.atspi.Text", "GetText", {Arg::i(0), Arg::i(-1)}));
    if (reply.ok()) return reply.string();
  }
  return node.name;
}

ControlInfo AtspiControls::describe(const Node& node, std::string text, int depth) {
  ControlInfo info;
  info.id = idOf(node.ref);
  info.className = atspi::className(node.role);
  info.text = cp932Text(text, kMaxText);
  info.roleName = atspi::roleName(node.role);
  info.depth = depth;
  info.visible = node.has(ATSPI_STATE_SHOWING);
  info.enabled = enabledIn(node);
  info.checkable = checkable(node);
  info.checked = checkedIn(node);
  info.left = node.left;
  info.top = node.top;
  info.width = node.width;
  info.height = node.height;
  return info;
}

std::vector<ControlInfo> AtspiControls::controlsOf(WindowId window) {
  return readControls(window, {});
}

std::vector<ControlInfo> AtspiControls::controlNames(WindowId window) {
  return readControls(window, {.states = false, .extents = false});
}

std::vector<ControlInfo> AtspiControls::readControls(WindowId window, atspi::Asking asking) {
  const Frame frame = frameOf(window);
  if (frame.result != ControlResult::done) return {};
  // Programs come and go; what is kept of their objects stays bounded.
  if (lasting_.size() > kMaxLasting) lasting_.clear();
  // Menus are reached through menuOf; the rows of lists and tables and the
  // entries of combo boxes are entries, not controls, so their subtrees are
  // not read at all (a big table would cost its program every cell).
  const Tree tree = atspi::readTree(
      *bus(), frame.ref,
      [](const Node& node) {
        return !atspi::menuRole(node.role) && !atspi::itemContainerRole(node.role);
      },
      &lasting_, 20000, asking);
  if (tree.status != CallStatus::ok) return {};
  const auto order = atspi::depthFirst(tree, [&](const Node& node) {
    if (atspi::menuRole(node.role)) return false;
    const bool inCombo = node.parent >= 0 && tree.nodes[node.parent].role == ATSPI_ROLE_COMBO_BOX;
    return !(inCombo && atspi::itemContainerRole(node.role));
  });

  // The contents of editable texts, in one batch.
  Batch texts(*bus());
  std::map<int, std::size_t> asked;
  for (const int i : order) {
    const Node& node = tree.nodes[i];
    if ((node.interfaces & atspi::kText) && (node.interfaces & atspi::kEditableText)) {
      asked[i] = texts.call(node.ref, "org.a11y.atspi.Text", "GetText", {Arg::i(0), Arg::i(-1)});
    }
  }
  const auto textAsked = [&](int i) -> std::optional<std::string> {
    const auto a = asked.find(i);
    if (a == asked.end() || !texts.reply(a->second).ok()) return std::nullopt;
    return texts.reply(a->second).string();
  };
  std::vector<ControlInfo> result;
  result.reserve(order.size());
  for (const int i : order) {
    const Node& node = tree.nodes[i];
    std::string text = node.name;
    if (auto own = textAsked(i)) {
      text = std::move(*own);
    } else if (node.role == ATSPI_ROLE_COMBO_BOX) {
      // A combo box with an entry shows the entry's text.
      for (const int c : node.children) {
        if (auto entry = textAsked(c)) {
          text = std::move(*entry);
          break;
        }
      }
    }
    result.push_back(describe(node, std::move(text), node.depth));
    depths_[result.back().id] = node.depth;
  }
  return result;
}

AtspiControls::Probe AtspiControls::probe(ControlId id) {
  Probe p;
  if (id == 0 || id > refs_.size() || !bus()) return p;
  p.node.ref = refs_[id - 1];
  const CallStatus status = atspi::readNode(*bus(), p.node);
  p.result = status == CallStatus::failed ? ControlResult::notFound : resultOf(status);
  if (p.result == ControlResult::done && p.node.has(ATSPI_STATE_DEFUNCT)) {
    p.result = ControlResult::notFound;
  }
  return p;
}

ControlInfo AtspiControls::control(ControlId id) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return {};
  const auto depth = depths_.find(id);
  return describe(p.node, textOf(p.node), depth == depths_.end() ? 0 : depth->second);
}

ControlResult AtspiControls::act(const ObjectRef& ref, std::initializer_list<const char*> names) {
  Batch batch(*bus());
  const auto& actions = batch.reply(batch.call(ref, kAction, "GetActions"));
  if (!actions.ok()) return resultOf(actions.status());
  const auto offered = actions.actionNames();
  for (const char* wanted : names) {
    for (std::size_t i = 0; i < offered.size(); ++i) {
      if (strcasecmp(offered[i].c_str(), wanted) != 0) continue;
      Batch run(*bus());
      return resultOf(
          run.reply(run.call(ref, kAction, "DoAction", {Arg::i(static_cast<std::int32_t>(i))})));
    }
  }
  return ControlResult::notPossible;
}

ControlResult AtspiControls::click(ControlId id, int /*holdMs*/) {
  // AT-SPI has no separate press and release: the action is the whole click.
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  return act(p.node.ref, {"click", "press", "activate", "toggle"});
}

ControlText AtspiControls::readText(ControlId id) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return {p.result, {}};
  return {ControlResult::done, cp932Text(textOf(p.node))};
}

atspi::Tree AtspiControls::childrenOf(const ObjectRef& ref) {
  return atspi::readTree(*bus(), ref, [](const Node& node) { return node.depth == 0; });
}

std::optional<ObjectRef> AtspiControls::editableChildOf(const ObjectRef& ref) {
  const Tree children = childrenOf(ref);
  for (std::size_t i = 1; i < children.nodes.size(); ++i) {
    if (children.nodes[i].interfaces & atspi::kEditableText) return children.nodes[i].ref;
  }
  return std::nullopt;
}

ControlResult AtspiControls::writeText(ControlId id, std::string_view text) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  ObjectRef target = p.node.ref;
  if (!(p.node.interfaces & atspi::kEditableText)) {
    // A combo box with an entry takes the text in its entry, as on Windows.
    if (p.node.role != ATSPI_ROLE_COMBO_BOX) return ControlResult::notPossible;
    const auto entry = editableChildOf(p.node.ref);
    if (!entry) return ControlResult::notPossible;
    target = *entry;
  }
  Batch batch(*bus());
  return resultOf(batch.reply(batch.call(target, "org.a11y.atspi.EditableText", "SetTextContents",
                                         {Arg::s(cp932::toUtf8(text))})));
}

ControlCheck AtspiControls::readCheck(ControlId id) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return {p.result, false};
  if (!checkable(p.node)) return {ControlResult::notPossible, false};
  return {ControlResult::done, checkedIn(p.node)};
}

ControlResult AtspiControls::setCheck(ControlId id, bool checked) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  if (!checkable(p.node)) return ControlResult::notPossible;
  if (checkedIn(p.node) == checked) return ControlResult::done;
  // Toolkits do not act on a disabled control, and no click unticks a radio
  // button: said at once rather than waited for.
  const bool radio =
      p.node.role == ATSPI_ROLE_RADIO_BUTTON || p.node.role == ATSPI_ROLE_RADIO_MENU_ITEM;
  if (!enabledIn(p.node) || (radio && !checked)) return ControlResult::notPossible;
  const ControlResult acted = act(p.node.ref, {"toggle", "click", "press"});
  if (acted != ControlResult::done) return acted;
  // Toolkits run the action in their own time; done once the state shows it.
  ControlResult result = ControlResult::notPossible;
  within(timeoutMs_, [&] {
    const Probe now = probe(id);
    if (now.result != ControlResult::done) {
      result = now.result;
      return true;
    }
    if (checkedIn(now.node) != checked) return false;
    result = ControlResult::done;
    return true;
  });
  return result;
}

ControlResult AtspiControls::selectEntry(ControlId id, std::string_view text, bool exact) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  if (p.node.role != ATSPI_ROLE_COMBO_BOX) return ControlResult::notPossible;
  // The entries are the items of the combo box's popup menu or list.
  const Tree tree = atspi::readTree(*bus(), p.node.ref, [](const Node& node) {
    return node.depth == 0 ||
           (node.depth == 1 && (atspi::menuRole(node.role) || atspi::itemContainerRole(node.role)));
  });
  if (tree.status != CallStatus::ok) return resultOf(tree.status);
  const Node* popup = nullptr;
  for (const int c : tree.nodes[0].children) {
    if (!tree.nodes[c].children.empty()) {
      popup = &tree.nodes[c];
      break;
    }
  }
  if (!popup) return ControlResult::notPossible;
  // Case is ignored, as a Windows combo box's own search does.
  const std::string wanted = foldedName(text);
  for (std::size_t k = 0; k < popup->children.size(); ++k) {
    const Node& item = tree.nodes[popup->children[k]];
    if (item.role == ATSPI_ROLE_SEPARATOR) continue;
    const std::string name = foldedName(cp932Text(item.name));
    if (exact ? name != wanted : name.compare(0, wanted.size(), wanted) != 0) continue;
    if (p.node.interfaces & atspi::kSelection) {
      Batch batch(*bus());
      return resultOf(batch.reply(batch.call(p.node.ref, "org.a11y.atspi.Selection", "SelectChild",
                                             {Arg::i(static_cast<std::int32_t>(k))})));
    }
    // Without Selection only an item's own click selects it; Qt's "Toggle"
    // merely marks the row in the closed popup and is not taken for one.
    return act(item.ref, {"click", "press", "activate"});
  }
  return ControlResult::notFound;
}

std::vector<std::string> AtspiControls::tabCaptions(ControlId id) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done || p.node.role != ATSPI_ROLE_PAGE_TAB_LIST) return {};
  const Tree tree = childrenOf(p.node.ref);
  std::vector<std::string> captions;
  for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
    if (tree.nodes[i].role == ATSPI_ROLE_PAGE_TAB)
      captions.push_back(cp932Text(tree.nodes[i].name));
  }
  return captions;
}

ControlResult AtspiControls::selectTab(ControlId id, int index) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  if (p.node.role != ATSPI_ROLE_PAGE_TAB_LIST) return ControlResult::notPossible;
  const Tree tree = childrenOf(p.node.ref);
  if (tree.status != CallStatus::ok) return resultOf(tree.status);
  int seen = 0;
  for (std::size_t k = 0; k < tree.nodes[0].children.size(); ++k) {
    const Node& tab = tree.nodes[tree.nodes[0].children[k]];
    if (tab.role != ATSPI_ROLE_PAGE_TAB || seen++ != index) continue;
    if (p.node.interfaces & atspi::kSelection) {
      Batch batch(*bus());
      return resultOf(batch.reply(batch.call(p.node.ref, "org.a11y.atspi.Selection", "SelectChild",
                                             {Arg::i(static_cast<std::int32_t>(k))})));
    }
    return act(tab.ref, {"press", "click", "switch", "activate"});
  }
  return ControlResult::notFound;
}

std::optional<Node> AtspiControls::scrollBarOf(const Node& control, bool vertical) {
  // A bar or slider scrolls only the way it lies; one that says neither way
  // takes both.
  if (barRole(control.role)) {
    const bool other = control.has(vertical ? ATSPI_STATE_HORIZONTAL : ATSPI_STATE_VERTICAL) &&
                       !control.has(vertical ? ATSPI_STATE_VERTICAL : ATSPI_STATE_HORIZONTAL);
    if ((control.interfaces & atspi::kValue) && !other) return control;
    return std::nullopt;
  }
  const auto pick = [&](const Tree& tree) -> std::optional<Node> {
    for (std::size_t i = 1; i < tree.nodes.size(); ++i) {
      const Node& n = tree.nodes[i];
      if (n.role == ATSPI_ROLE_SCROLL_BAR && (n.interfaces & atspi::kValue) &&
          n.has(vertical ? ATSPI_STATE_VERTICAL : ATSPI_STATE_HORIZONTAL)) {
        return n;
      }
    }
    return std::nullopt;
  };
  if (auto own = pick(childrenOf(control.ref))) return own;
  // A scrolled view's bars are its siblings in the scroll pane around it.
  Batch batch(*bus());
  const ObjectRef parent = batch.reply(batch.property(control.ref, kAccessible, "Parent")).object();
  if (parent.empty() || parent.path == "/org/a11y/atspi/null") return std::nullopt;
  Node parentNode{.ref = parent};
  if (atspi::readNode(*bus(), parentNode) != CallStatus::ok ||
      parentNode.role != ATSPI_ROLE_SCROLL_PANE) {
    return std::nullopt;
  }
  return pick(childrenOf(parent));
}

ControlResult AtspiControls::setValue(const ObjectRef& ref, double value) {
  Batch batch(*bus());
  const auto& reply =
      batch.reply(batch.call(ref, "org.freedesktop.DBus.Properties", "Set",
                             {Arg::s(kValue), Arg::s("CurrentValue"), Arg::vd(value)}));
  return resultOf(reply.status());
}

ControlResult AtspiControls::scrollTo(ControlId id, bool vertical, int position) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  const auto bar = scrollBarOf(p.node, vertical);
  if (!bar) return ControlResult::notPossible;
  return setValue(bar->ref, position);
}

ControlResult AtspiControls::wheel(ControlId id, int delta) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  // The wheel moves a bar or slider whichever way it lies, anything else
  // through its vertical bar.
  const auto bar = barRole(p.node.role) && (p.node.interfaces & atspi::kValue)
                       ? std::optional<Node>(p.node)
                       : scrollBarOf(p.node, true);
  if (!bar) return ControlResult::notPossible;
  Batch batch(*bus());
  const std::size_t current = batch.property(bar->ref, kValue, "CurrentValue");
  const std::size_t step = batch.property(bar->ref, kValue, "MinimumIncrement");
  const std::size_t low = batch.property(bar->ref, kValue, "MinimumValue");
  const std::size_t high = batch.property(bar->ref, kValue, "MaximumValue");
  if (!batch.reply(current).ok()) return resultOf(batch.reply(current).status());
  const double increment = batch.reply(step).real();
  if (!(increment > 0)) return ControlResult::notPossible;
  // Turning away from the user scrolls towards the start.
  const double target = batch.reply(current).real() - delta / 120.0 * kLinesPerNotch * increment;
  return setValue(bar->ref,
                  std::clamp(target, batch.reply(low).real(),
                             std::max(batch.reply(low).real(), batch.reply(high).real())));
}

ControlResult AtspiControls::focus(ControlId id) {
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  if (!(p.node.interfaces & atspi::kComponent)) return ControlResult::notPossible;
  Batch batch(*bus());
  return resultOf(batch.reply(batch.call(p.node.ref, "org.a11y.atspi.Component", "GrabFocus")));
}

ControlResult AtspiControls::setDateTime(ControlId id, std::string_view dateTime) {
  // AT-SPI has no date value: a date editor that takes text gets the text.
  // Any other control ignores a date, as it would the date message; a plain
  // text field must not be overwritten with one.
  const Probe p = probe(id);
  if (p.result != ControlResult::done) return p.result;
  if (p.node.role != ATSPI_ROLE_DATE_EDITOR) return ControlResult::notPossible;
  ObjectRef target = p.node.ref;
  if (!(p.node.interfaces & atspi::kEditableText)) {
    // Some toolkits keep the text in a field inside the editor.
    const auto entry = editableChildOf(p.node.ref);
    if (!entry) return ControlResult::notPossible;
    target = *entry;
  }
  Batch batch(*bus());
  return resultOf(batch.reply(batch.call(target, "org.a11y.atspi.EditableText", "SetTextContents",
                                         {Arg::s(cp932::toUtf8(dateTime))})));
}

namespace {

bool submenuRole(std::uint32_t role) {
  return role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU;
}

// GTK makes a submenu header a menu holding its items; Qt a menu item
// holding a popup menu. Either way: the node whose children are the items.
int submenuOf(const Tree& tree, int i) {
  if (submenuRole(tree.nodes[i].role)) return i;
  for (const int c : tree.nodes[i].children) {
    if (submenuRole(tree.nodes[c].role)) return c;
  }
  return -1;
}

void addEntries(const Tree& tree, int container, int depth, std::vector<MenuEntry>& entries,
                std::vector<ObjectRef>& commands) {
  for (const int c : tree.nodes[container].children) {
    const Node& node = tree.nodes[c];
    if (node.role == ATSPI_ROLE_INVALID || node.has(ATSPI_STATE_DEFUNCT)) continue;
    MenuEntry entry;
    entry.caption = cp932Text(node.name);
    entry.depth = depth;
    entry.enabled = enabledIn(node);
    if (node.role == ATSPI_ROLE_SEPARATOR) {
      entry.commandId = 0;
      entries.push_back(std::move(entry));
      continue;
    }
    const int submenu = submenuOf(tree, c);
    if (submenu >= 0) {
      entry.commandId = -1;
      entries.push_back(std::move(entry));
      addEntries(tree, submenu, depth + 1, entries, commands);
      continue;
    }
    commands.push_back(node.ref);
    entry.commandId = static_cast<int>(commands.size());
    entries.push_back(std::move(entry));
  }
}

}  // namespace

AtspiControls::Menu AtspiControls::menu(WindowId window) {
  Menu m;
  const Frame frame = frameOf(window);
  if (frame.result != ControlResult::done) {
    m.result = frame.result;
    return m;
  }
  const Tree tree = atspi::readTree(
      *bus(), frame.ref,
      [](const Node& node) {
        return !atspi::itemContainerRole(node.role) && node.role != ATSPI_ROLE_COMBO_BOX;
      },
      &lasting_);
  if (tree.status != CallStatus::ok) {
    m.result = resultOf(tree.status);
    return m;
  }
  // The window's menu bar: the first in depth-first order, a shown one before a hidden one.
  const auto order = atspi::depthFirst(tree, [](const Node&) { return true; });
  int bar = -1;
  for (const int i : order) {
    if (tree.nodes[i].role != ATSPI_ROLE_MENU_BAR) continue;
    if (bar < 0 ||
        (!tree.nodes[bar].has(ATSPI_STATE_SHOWING) && tree.nodes[i].has(ATSPI_STATE_SHOWING))) {
      bar = i;
    }
  }
  m.result = ControlResult::done;
  if (bar >= 0) addEntries(tree, bar, 1, m.entries, m.commands);
  return m;
}

std::vector<MenuEntry> AtspiControls::menuOf(WindowId window) {
  return menu(window).entries;
}

ControlResult AtspiControls::invokeMenuCommand(WindowId window, int commandId) {
  const Menu m = menu(window);
  if (m.result != ControlResult::done) return m.result;
  if (commandId < 1 || static_cast<std::size_t>(commandId) > m.commands.size()) {
    return ControlResult::notFound;
  }
  for (const auto& entry : m.entries) {
    if (entry.commandId == commandId && !entry.enabled) return ControlResult::notPossible;
  }
  return act(m.commands[commandId - 1], {"click", "press", "activate", "toggle"});
}

}  // namespace quillon::platform
