#pragma once
// The accessible tree under one object, read level by level: every node of a
// level is asked for its children, role, states, interfaces, name and
// extents in one batch, so the whole tree costs one round trip per level.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/x11/atspi_bus.h"

namespace quillon::platform::atspi {

// The interfaces a node offers, as bits.
enum Interface : unsigned {
  kAction = 1u << 0,
  kComponent = 1u << 1,
  kEditableText = 1u << 2,
  kSelection = 1u << 3,
  kText = 1u << 4,
  kValue = 1u << 5,
};
unsigned interfaceBits(const std::vector<std::string>& names);

struct Node {
  ObjectRef ref{};
  int parent = -1;  // index in the tree; -1 for the root
  int depth = 0;    // 0 for the root
  std::vector<int> children{};
  std::uint32_t role = 0;
  std::uint64_t states = 0;
  unsigned interfaces = 0;
  std::string name{};  // UTF-8
  int left = 0, top = 0, width = 0, height = 0;

  bool has(std::uint32_t state) const { return (states >> state) & 1u; }
};

struct Tree {
  CallStatus status = CallStatus::ok;  // of the root; a lost child is left out
  std::vector<Node> nodes;             // the root first, then level by level
};

// What does not change while an object lives: its role and interfaces,
// kept so that a later read need not ask again.
struct Lasting {
  std::uint32_t role = 0;
  unsigned interfaces = 0;
};
using LastingCache = std::map<ObjectRef, Lasting>;

// What a read asks of each node besides its role, interfaces and children.
// Extents cost a toolkit a round trip to the X server per node (GTK), so a
// read that only names controls leaves them and the states out.
struct Asking {
  bool states = true;
  bool extents = true;
};

// Reads the tree under `root`; the children of a node for which `descend`
// answers false are not read (it sees the node's role, interfaces and depth;
// its states only when first seen). Nodes not showing keep no extents. At
// most `limit` nodes. `cache`, when given, saves asking for roles and
// interfaces already known, and their children and extents come one round
// trip sooner.
Tree readTree(Bus& bus, const ObjectRef& root, const std::function<bool(const Node&)>& descend,
              LastingCache* cache = nullptr, std::size_t limit = 20000, Asking asking = {});

// The node's indexes in depth-first order, the root left out; subtrees whose
// root `keep` rejects are left out whole.
std::vector<int> depthFirst(const Tree& tree, const std::function<bool(const Node&)>& keep);

// Asks one node for its role, states, interfaces, name and extents in one
// batch; CallStatus of the role call.
CallStatus readNode(Bus& bus, Node& node);

}  // namespace quillon::platform::atspi
