// Tests of following directory changes in a tree in memory.
#include "tree/tree_follow.h"

#include <gtest/gtest.h>

#include "tree/tree_test_support.h"

namespace tree {
namespace {

using testing::TestTree;

// "depth name" of every node after the root, in chain order, checking the parent links.
std::vector<std::string> shape(TreeNode& root) {
  std::vector<std::string> rows;
  for (TreeNode* node = root.next; node != nullptr; node = node->next) {
    bool parent_ok = node->parent != nullptr && node->parent->depth + 1 == node->depth;
    rows.push_back(std::to_string(node->depth) + " " + node->name + (parent_ok ? "" : " <bad parent>"));
  }
  return rows;
}

TEST(TreeFollow, NewDirectoriesTakeTheirPlaceAmongTheChildrenInNameOrder) {
  TestTree tree({{1, "B"}, {2, "X"}, {1, "D"}});
  EXPECT_TRUE(follow_subdirectory(tree.root, "\\", "C", true));
  EXPECT_TRUE(follow_subdirectory(tree.root, "\\", "A", true));
  EXPECT_TRUE(follow_subdirectory(tree.root, "\\", "E", true));
  EXPECT_TRUE(follow_subdirectory(tree.root, "\\B", "Y", true));
  EXPECT_FALSE(follow_subdirectory(tree.root, "\\", "D", true));         // already there
  EXPECT_FALSE(follow_subdirectory(tree.root, "\\MISSING", "Z", true));  // not in the tree
  EXPECT_EQ(shape(tree.root), (std::vector<std::string>{"1 A", "1 B", "2 X", "2 Y", "1 C", "1 D", "1 E"}));
}

TEST(TreeFollow, RemovedDirectoriesLeaveWithEverythingBelowThem) {
  TestTree tree({{1, "A"}, {2, "X"}, {3, "DEEP"}, {2, "Y"}, {1, "B"}});
  EXPECT_TRUE(follow_subdirectory(tree.root, "\\A", "X", false));
  EXPECT_EQ(shape(tree.root), (std::vector<std::string>{"1 A", "2 Y", "1 B"}));
  EXPECT_FALSE(follow_subdirectory(tree.root, "\\A", "GONE", false));
  EXPECT_TRUE(drop_directory(tree.root, "\\A"));
  EXPECT_EQ(shape(tree.root), (std::vector<std::string>{"1 B"}));
  EXPECT_FALSE(drop_directory(tree.root, "\\"));  // the root stays
  EXPECT_TRUE(drop_directory(tree.root, "\\B"));
  EXPECT_TRUE(shape(tree.root).empty());
}

}  // namespace
}  // namespace tree
