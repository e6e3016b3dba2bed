// Tests of the node chain: parent links and line graphics against a plain reference, paths, lookups and
// the walks of the tree window.
#include "tree/tree_node.h"

#include <gtest/gtest.h>

#include <random>

#include "tree/tree_draw.h"
#include "tree/tree_test_support.h"

namespace tree {
namespace {

using testing::TestTree;

// The parent as described: the nearest earlier node whose depth is one less.
const TreeNode* reference_parent(const TreeNode& node) {
  // Walking backwards through `prev` meets the nearest candidate first, so the search stops at the
  // first node one level up. The root has no earlier node and gives null, which is why the random
  // test handles it separately.
  for (const TreeNode* at = node.prev; at != nullptr; at = at->prev) {
    if (at->depth + 1 == node.depth) {
      return at;
    }
  }
  return nullptr;
}

// The line graphics as described: one working line, changed from node to node along the chain.
std::vector<std::string> reference_lines(const TreeNode& root) {
  // Each depth owns two characters, so a node at depth d has a line of 2 * d + 2 characters. The
  // columns left of its own pair are carried over from the nodes before it, which is why the chain
  // must be walked from the root.
  std::vector<std::string> result;
  std::string line = "  \xC4\xC5";
  for (const TreeNode* node = &root; node != nullptr; node = node->next) {
    std::size_t d = node->depth;
    line.resize(2 * d + 2);
    line[2 * d] = '\xC3';
    line[2 * d + 1] = '\xC4';
    const TreeNode* next = node->next;
    // A deeper next node says nothing about siblings, so the later sibling is looked up in that
    // case. A next node of lesser depth means this one closes its level. The third case covers a
    // root with children.
    bool not_last = (next != nullptr && next->depth == d) ||
                    (next != nullptr && next->depth > d && has_later_sibling(*node) == 1) ||
                    (d == 0 && next != nullptr);
    if (!not_last) {
      line[2 * d] = '\xC0';
    }
    if (d == 0 && next != nullptr) {
      line[0] = '\xC4';
    }
    result.push_back(line);
    if (next == nullptr) {
      break;
    }
    if (next->depth == d) {
      line[2 * d] = '\xC3';
      line[2 * d + 1] = '\xC4';
    } else {
      // Below this node its column becomes a bar if a sibling follows further down, and otherwise
      // a blank. With A, B below A, then C, the bar under A gives B the line "  │ └─".
      line[2 * d] = has_later_sibling(*node) == 1 ? '\xB3' : ' ';
      line[2 * d + 1] = ' ';
      if (next->depth > d) {
        line += "  \xC4\xC5";
      } else {
        line.resize(line.size() - 2);
      }
    }
  }
  return result;
}

TEST(TreeNode, LinesOfTheDescribedExamples) {
  TestTree only_root;
  EXPECT_EQ(tree_lines_text(only_root.root), "└─");
  TestTree tree({{1, "A"}, {2, "B"}, {1, "C"}});
  EXPECT_EQ(tree_lines_text(*tree.at(0)), "──");
  EXPECT_EQ(tree_lines_text(*tree.at(1)), "  ├─");
  EXPECT_EQ(tree_lines_text(*tree.at(2)), "  │ └─");
  EXPECT_EQ(tree_lines_text(*tree.at(3)), "  └─");
}

TEST(TreeNode, ParentsAndLinesMatchThePlainReferenceOnRandomTrees) {
  // The fixed seed gives the same trees on each run, so a reported round and node can be
  // reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<std::pair<int, std::string>> nodes;
    int depth = 0;
    int count = static_cast<int>(random() % 60);
    for (int i = 0; i < count; ++i) {
      // `up` runs from 0 to the depth, so from depth 3 the next node lands on 1 to 4. A step never
      // goes down more than one level, so each node has a parent; the cap of 12 keeps that true.
      int up = static_cast<int>(random() % (depth + 1));
      depth = random() % 3 == 0 ? depth + 1 : std::max(1, depth - up + 1);
      depth = std::min(depth, 12);
      nodes.emplace_back(depth, "N" + std::to_string(i));
    }
    TestTree tree(nodes);
    std::vector<std::string> expected = reference_lines(tree.root);
    int index = 0;
    for (TreeNode* node = &tree.root; node != nullptr; node = node->next, ++index) {
      // The root counts as its own parent in the tree, while the reference would return null for
      // it.
      const TreeNode* parent = node == &tree.root ? &tree.root : reference_parent(*node);
      ASSERT_EQ(node->parent, parent) << "round " << round << " node " << index;
      ASSERT_EQ(std::string(node_lines(*node)), expected[static_cast<std::size_t>(index)])
          << "round " << round << " node " << index;
    }
  }
}

TEST(TreeNode, PathsAndLookupComponentByComponent) {
  TestTree tree({{1, "DOS"}, {2, "UTIL"}, {1, "dos"}, {2, "Util"}, {1, "SRC"}, {2, "LIB"}, {3, "X"}});
  EXPECT_EQ(node_path(tree.root), "\\");
  EXPECT_EQ(node_path(*tree.at(2)), "\\DOS\\UTIL");
  EXPECT_EQ(node_path(*tree.at(7)), "\\SRC\\LIB\\X");
  struct Case {
    const char* path;
    int index;  // -1: not found
  };
  const Case cases[] = {
      {"\\", 0},
      {"", 0},
      {"\\DOS", 1},
      {"\\dos", 3},
      {"\\Dos", 1},
      {"\\dos\\Util", 4},
      {"\\dos\\util", 4},
      {"\\SRC\\LIB\\X", 7},
      {"\\LIB", -1},
      {"\\SRC\\X", -1},
      {"\\src\\lib\\x\\", 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_node_by_path(c.path, tree.root), c.index < 0 ? nullptr : tree.at(c.index)) << c.path;
  }
  TreeNode empty{};
  EXPECT_EQ(node_path(empty), "");
}

TEST(TreeNode, WalksOfTheTreeWindow) {
  // Chain indexes are 0 root, 1 DATA, 2 OLD, 3 DOS, 4 UTIL, 5 BIN. The second argument of
  // prev_at_depth counts levels up, so 1 from BIN at depth 3 looks for depth 2 and finds UTIL.
  TestTree tree({{1, "DATA"}, {2, "OLD"}, {1, "DOS"}, {2, "UTIL"}, {3, "BIN"}});
  TreeNode* root = &tree.root;
  EXPECT_EQ(prev_at_depth(root, 0, *root), root);
  EXPECT_EQ(prev_at_depth(tree.at(3), 0, *root), tree.at(1));
  EXPECT_EQ(prev_at_depth(tree.at(1), 0, *root), root);
  EXPECT_EQ(prev_at_depth(tree.at(5), 1, *root), tree.at(4));
  EXPECT_EQ(next_at_depth(tree.at(1)), tree.at(3));
  EXPECT_EQ(next_at_depth(tree.at(3)), tree.at(5));  // no later one: the last node
  EXPECT_EQ(next_at_depth(root), root);
  EXPECT_EQ(node_back(tree.at(4), 2), tree.at(2));
  EXPECT_EQ(node_back(tree.at(2), 9), root);
  EXPECT_EQ(last_node(root), tree.at(5));
  EXPECT_EQ(find_node_by_pattern(root, "D*"), tree.at(1));
  EXPECT_EQ(find_node_by_pattern(tree.at(2), "DO*"), tree.at(3));
  EXPECT_EQ(find_node_by_pattern(root, "u*"), tree.at(4));  // case-blind
  EXPECT_EQ(find_node_by_pattern(root, "Q*"), nullptr);
  EXPECT_EQ(find_node_by_pattern(root, "*"), root);
  EXPECT_EQ(node_count(tree.root), 6u);
}

TEST(TreeNode, InsertRefusesEmptyAndOverlongNames) {
  TestTree tree;
  EXPECT_EQ(insert_node(tree.root, &tree.root, "", 1), nullptr);
  EXPECT_EQ(insert_node(tree.root, &tree.root, std::string(257, 'x'), 1), nullptr);
  EXPECT_NE(insert_node(tree.root, &tree.root, std::string(256, 'x'), 1), nullptr);
  // The count is the root plus the one 256-character name, so the refused inserts left nothing in
  // the chain.
  EXPECT_EQ(node_count(tree.root), 2u);
}

}  // namespace
}  // namespace tree
