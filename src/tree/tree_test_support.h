// Helpers for the tree tests: trees built from (depth, name) lists, owned for one test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tree/tree_node.h"

namespace tree::testing {

// A tree that frees itself: the root and one node per (depth, name), in chain order.
class TestTree {
 public:
  TestTree() { (void)reset_root(root); }
  explicit TestTree(const std::vector<std::pair<int, std::string>>& nodes) : TestTree() {
    TreeNode* last = &root;
    for (const auto& [depth, name] : nodes) {
      last = insert_node(root, last, name, static_cast<std::uint16_t>(depth));
    }
    link_parents(root);
    (void)build_tree_lines(root);
  }
  ~TestTree() { free_tree(root); }
  TestTree(const TestTree&) = delete;
  TestTree& operator=(const TestTree&) = delete;

  // The node at `index` in chain order (0 is the root).
  [[nodiscard]] TreeNode* at(int index) {
    TreeNode* node = &root;
    for (int i = 0; i < index && node != nullptr; ++i) {
      node = node->next;
    }
    return node;
  }

  TreeNode root{};
};

}  // namespace tree::testing
