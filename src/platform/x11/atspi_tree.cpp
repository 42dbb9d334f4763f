#include "platform/x11/atspi_tree.h"

#include <atspi/atspi-constants.h>

namespace quillon::platform::atspi {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// The indexes of one node's answers in a batch; kNotAsked for what was known.
constexpr std::size_t kNotAsked = static_cast<std::size_t>(-1);
struct Asked {
  std::size_t role = kNotAsked, states = kNotAsked, interfaces = kNotAsked, name = kNotAsked,
              extents = kNotAsked;
};

std::size_t askExtents(Batch& batch, const ObjectRef& ref) {
  return batch.call(ref, "org.a11y.atspi.Component", "GetExtents",
                    {Arg::u(ATSPI_COORD_TYPE_SCREEN)});
}

Asked ask(Batch& batch, const ObjectRef& ref, const Lasting* known, bool extents,
          bool states = true) {
  Asked a;
  if (!known) {
    a.role = batch.call(ref, kAccessible, "GetRole");
    a.interfaces = batch.call(ref, kAccessible, "GetInterfaces");
  }
  if (states) a.states = batch.call(ref, kAccessible, "GetState");
  a.name = batch.property(ref, kAccessible, "Name");
  if (extents) a.extents = askExtents(batch, ref);
  return a;
}

// The status of the node's answers: that of its state, or of its name when
// the state was not asked; one of them is asked every time.
CallStatus statusOf(Batch& batch, const Asked& a) {
  return batch.reply(a.states != kNotAsked ? a.states : a.name).status();
}

void fill(Batch& batch, const Asked& a, const Lasting* known, Node& node) {
  if (known) {
    node.role = known->role;
    node.interfaces = known->interfaces;
  } else {
    node.role = batch.reply(a.role).uint32();
    node.interfaces = interfaceBits(batch.reply(a.interfaces).strings());
  }
  if (a.states != kNotAsked) node.states = batch.reply(a.states).states();
  node.name = batch.reply(a.name).string();
}

void fillExtents(Batch& batch, std::size_t index, Node& node) {
  const auto box = batch.reply(index).ints();
  if (box.size() == 4) {
    node.left = box[0];
    node.top = box[1];
    node.width = box[2];
    node.height = box[3];
  }
}

}  // namespace

unsigned interfaceBits(const std::vector<std::string>& names) {
  unsigned bits = 0;
  for (const auto& n : names) {
    if (n == "org.a11y.atspi.Action") bits |= kAction;
    if (n == "org.a11y.atspi.Component") bits |= kComponent;
    if (n == "org.a11y.atspi.EditableText") bits |= kEditableText;
    if (n == "org.a11y.atspi.Selection") bits |= kSelection;
    if (n == "org.a11y.atspi.Text") bits |= kText;
    if (n == "org.a11y.atspi.Value") bits |= kValue;
  }
  return bits;
}

CallStatus readNode(Bus& bus, Node& node) {
  Batch batch(bus);
  const Asked a = ask(batch, node.ref, nullptr, true);
  const CallStatus status = statusOf(batch, a);
  if (status != CallStatus::ok) return status;
  fill(batch, a, nullptr, node);
  fillExtents(batch, a.extents, node);
  return status;
}

Tree readTree(Bus& bus, const ObjectRef& root, const std::function<bool(const Node&)>& descend,
              LastingCache* cache, std::size_t limit, Asking asking) {
  Tree tree;
  tree.nodes.push_back(Node{.ref = root});
  std::vector<int> level{0};
  // Where the answers for a node's extents and children are.
  struct Later {
    Batch* batch = nullptr;
    std::size_t index = kNotAsked;
  };
  while (!level.empty()) {
    // The children are asked for only once the role is known (a big table
    // or list would otherwise make its program build every cell). For an
    // object whose role is known from before, they and its extents go with
    // its state and name: one round trip per level.
    Batch batch(bus);
    Batch second(bus);
    std::vector<Asked> asked;
    std::vector<const Lasting*> known;
    std::vector<Later> extents(level.size()), children(level.size());
    asked.reserve(level.size());
    for (std::size_t k = 0; k < level.size(); ++k) {
      Node& node = tree.nodes[level[k]];
      const Lasting* lasting = nullptr;
      if (cache) {
        const auto it = cache->find(node.ref);
        if (it != cache->end()) lasting = &it->second;
      }
      known.push_back(lasting);
      asked.push_back(ask(batch, node.ref, lasting, false, asking.states));
      if (!lasting) continue;
      node.role = lasting->role;
      node.interfaces = lasting->interfaces;
      if (asking.extents && (node.interfaces & kComponent))
        extents[k] = {&batch, askExtents(batch, node.ref)};
      if (descend(node)) {
        children[k] = {&batch, batch.call(node.ref, kAccessible, "GetChildren")};
      }
    }
    for (std::size_t k = 0; k < level.size(); ++k) {
      const int i = level[k];
      Node& node = tree.nodes[i];
      const CallStatus status = statusOf(batch, asked[k]);
      if (status != CallStatus::ok) {
        // A child that went away meanwhile is dropped; the root decides the tree.
        if (i == 0) {
          tree.status = status;
          tree.nodes.clear();
          return tree;
        }
        node.role = ATSPI_ROLE_INVALID;
        node.states = 1ull << ATSPI_STATE_DEFUNCT;
        children[k] = {};
        continue;
      }
      fill(batch, asked[k], known[k], node);
      if (known[k]) continue;
      if (cache) (*cache)[node.ref] = {node.role, node.interfaces};
      if (node.has(ATSPI_STATE_DEFUNCT)) continue;
      if (asking.extents && node.has(ATSPI_STATE_SHOWING) && (node.interfaces & kComponent)) {
        extents[k] = {&second, askExtents(second, node.ref)};
      }
      if (descend(node)) {
        children[k] = {&second, second.call(node.ref, kAccessible, "GetChildren")};
      }
    }
    std::vector<int> next;
    for (std::size_t k = 0; k < level.size(); ++k) {
      const int i = level[k];
      // Only what shows has a place on the screen.
      if (extents[k].batch && tree.nodes[i].has(ATSPI_STATE_SHOWING)) {
        fillExtents(*extents[k].batch, extents[k].index, tree.nodes[i]);
      }
      if (!children[k].batch || tree.nodes[i].has(ATSPI_STATE_DEFUNCT)) continue;
      for (auto& child : children[k].batch->reply(children[k].index).objects()) {
        if (child.empty() || tree.nodes.size() >= limit) break;
        const int c = static_cast<int>(tree.nodes.size());
        tree.nodes.push_back(
            Node{.ref = std::move(child), .parent = i, .depth = tree.nodes[i].depth + 1});
        tree.nodes[i].children.push_back(c);
        next.push_back(c);
      }
    }
    level = std::move(next);
  }
  return tree;
}

std::vector<int> depthFirst(const Tree& tree, const std::function<bool(const Node&)>& keep) {
  std::vector<int> order;
  if (tree.nodes.empty()) return order;
  std::vector<int> stack(tree.nodes[0].children.rbegin(), tree.nodes[0].children.rend());
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const Node& node = tree.nodes[i];
    if (node.role == ATSPI_ROLE_INVALID || node.has(ATSPI_STATE_DEFUNCT) || !keep(node)) continue;
    order.push_back(i);
    stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
  }
  return order;
}

}  // namespace quillon::platform::atspi
