#include "platform/x11/atspi_tree.h"

#include <atspi/atspi-constants.h>

namespace quillon::platform::atspi {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";

// The indexes of one node's answers in a batch.
struct Asked {
  std::size_t role = 0, states = 0, interfaces = 0, name = 0, extents = 0;
};

Asked ask(Batch& batch, const ObjectRef& ref) {
  Asked a;
  a.role = batch.call(ref, kAccessible, "GetRole");
  a.states = batch.call(ref, kAccessible, "GetState");
  a.interfaces = batch.call(ref, kAccessible, "GetInterfaces");
  a.name = batch.property(ref, kAccessible, "Name");
  a.extents = batch.call(ref, "org.a11y.atspi.Component", "GetExtents",
                         {Arg::u(ATSPI_COORD_TYPE_SCREEN)});
  return a;
}

void fill(Batch& batch, const Asked& a, Node& node) {
  node.role = batch.reply(a.role).uint32();
  node.states = batch.reply(a.states).states();
  node.interfaces = interfaceBits(batch.reply(a.interfaces).strings());
  node.name = batch.reply(a.name).string();
  const auto box = batch.reply(a.extents).ints();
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
  const Asked a = ask(batch, node.ref);
  const CallStatus status = batch.reply(a.role).status();
  if (status == CallStatus::ok) fill(batch, a, node);
  return status;
}

Tree readTree(Bus& bus, const ObjectRef& root, const std::function<bool(const Node&)>& descend,
              std::size_t limit) {
  Tree tree;
  tree.nodes.push_back(Node{.ref = root});
  std::vector<int> level{0};
  while (!level.empty()) {
    // The children are asked for only once the role is known: a big table
    // or list would otherwise make its program build every cell.
    Batch batch(bus);
    std::vector<Asked> asked;
    asked.reserve(level.size());
    for (const int i : level) asked.push_back(ask(batch, tree.nodes[i].ref));
    Batch childBatch(bus);
    std::vector<std::pair<int, std::size_t>> parents;
    for (std::size_t k = 0; k < level.size(); ++k) {
      const int i = level[k];
      const CallStatus status = batch.reply(asked[k].role).status();
      if (status != CallStatus::ok) {
        // A child that went away meanwhile is dropped; the root decides the tree.
        if (i == 0) {
          tree.status = status;
          tree.nodes.clear();
          return tree;
        }
        tree.nodes[i].role = ATSPI_ROLE_INVALID;
        tree.nodes[i].states = 1ull << ATSPI_STATE_DEFUNCT;
        continue;
      }
      fill(batch, asked[k], tree.nodes[i]);
      if (tree.nodes[i].has(ATSPI_STATE_DEFUNCT) || !descend(tree.nodes[i])) continue;
      parents.emplace_back(i, childBatch.call(tree.nodes[i].ref, kAccessible, "GetChildren"));
    }
    std::vector<int> next;
    for (const auto& [i, answer] : parents) {
      for (auto& child : childBatch.reply(answer).objects()) {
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
