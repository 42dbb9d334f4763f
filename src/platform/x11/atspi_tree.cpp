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

Asked ask(Batch& batch, const ObjectRef& ref, const Lasting* known, bool extents) {
  Asked a;
  if (!known) {
    a.role = batch.call(ref, kAccessible, "GetRole");
    a.interfaces = batch.call(ref, kAccessible, "GetInterfaces");
  }
  a.states = batch.call(ref, kAccessible, "GetState");
  a.name = batch.property(ref, kAccessible, "Name");
  if (extents) a.extents = askExtents(batch, ref);
  return a;
}

// The status of the node's answers: that of its state, asked every time.
CallStatus statusOf(Batch& batch, const Asked& a) { return batch.reply(a.states).status(); }

void fill(Batch& batch, const Asked& a, const Lasting* known, Node& node) {
  if (known) {
    node.role = known->role;
    node.interfaces = known->interfaces;
  } else {
    node.role = batch.reply(a.role).uint32();
    node.interfaces = interfaceBits(batch.reply(a.interfaces).strings());
  }
  node.states = batch.reply(a.states).states();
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
              LastingCache* cache, std::size_t limit) {
  Tree tree;
  tree.nodes.push_back(Node{.ref = root});
  std::vector<int> level{0};
  while (!level.empty()) {
    // The children are asked for only once the role is known (a big table
    // or list would otherwise make its program build every cell), and the
    // extents only of nodes that show.
    Batch batch(bus);
    std::vector<Asked> asked;
    std::vector<const Lasting*> known;
    asked.reserve(level.size());
    for (const int i : level) {
      const Lasting* k = nullptr;
      if (cache) {
        const auto it = cache->find(tree.nodes[i].ref);
        if (it != cache->end()) k = &it->second;
      }
      known.push_back(k);
      asked.push_back(ask(batch, tree.nodes[i].ref, k, false));
    }
    Batch second(bus);
    std::vector<std::pair<int, std::size_t>> parents, extents;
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
        continue;
      }
      fill(batch, asked[k], known[k], node);
      if (cache && !known[k]) (*cache)[node.ref] = {node.role, node.interfaces};
      if (node.has(ATSPI_STATE_DEFUNCT)) continue;
      if (node.has(ATSPI_STATE_SHOWING) && (node.interfaces & kComponent)) {
        extents.emplace_back(i, askExtents(second, node.ref));
      }
      if (descend(node)) {
        parents.emplace_back(i, second.call(node.ref, kAccessible, "GetChildren"));
      }
    }
    for (const auto& [i, answer] : extents) fillExtents(second, answer, tree.nodes[i]);
    std::vector<int> next;
    for (const auto& [i, answer] : parents) {
      for (auto& child : second.reply(answer).objects()) {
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
