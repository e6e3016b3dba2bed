// The directory tree of a drive in memory: a depth-first chain of nodes with parent links, their line
// graphics and paths, and the walks along the chain that the tree window and file find use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tree {

inline constexpr std::uint16_t MAX_DEPTH = 127;     // deepest level a tree holds (the tree file's limit)
inline constexpr std::uint16_t MAX_NAME_LEN = 257;  // `name_len` of the longest name: 256 characters + zero

// Module name that allocation diagnostics report for the tree's blocks.
inline constexpr const char* TREE_MODULE = "loadtree";

// Bits of a node's `flags`.
inline constexpr std::uint16_t NODE_LATER_SIBLING = 0x0001;  // a later node of the same parent follows

struct TreeStore;

// One directory of a drive. The root node is the tree-state block that its owner keeps; every other
// node, name and line text lives in blocks the root's store holds and `free_tree` returns.
struct TreeNode {
  TreeNode* prev;          // preceding node in depth-first order; null for the root
  TreeNode* next;          // following node; null for the last
  TreeNode* parent;        // parent directory's node; the root points to itself
  char* lines;             // code page 437 line graphics in front of the name, built when first drawn
  std::uint16_t name_len;  // length of `name` including its zero
  std::uint16_t depth;     // 0 for the root, 1 for its subdirectories, ...
  char* name;              // the directory's own name as the file system gave it; "\" for the root
  std::uint16_t flags;     // NODE_* bits, set by build_tree_lines
  TreeStore* store;        // root only: the blocks of the nodes, names and lines
};

// Frees every node after the root and the blocks that held them, and clears the root: no following
// nodes, no name (an empty node), depth 0.
void free_tree(TreeNode& root);

// Frees the tree and gives the root the name "\" again, ready for a scan or a read. False when the
// root's name could not be allocated (the root is then empty).
[[nodiscard]] bool reset_root(TreeNode& root);

// Gives the root another name (a file find's tree names its start directory so). False when memory ran out.
[[nodiscard]] bool set_root_name(TreeNode& root, std::string_view name);

// The drive letter of the tree that `root` holds (set by its loader), or 0 when it holds none.
void set_tree_drive_of(TreeNode& root, char drive);
[[nodiscard]] char tree_drive_of(const TreeNode& root);

// Links a new node with `name` and `depth` right after `after` (between it and its old successor).
// Null when memory ran out or the name is empty or longer than MAX_NAME_LEN - 1; nothing is linked then.
// Parent links and line graphics are not updated (see link_parents and build_tree_lines).
[[nodiscard]] TreeNode* insert_node(TreeNode& root, TreeNode* after, std::string_view name,
                                    std::uint16_t depth);

// Sets every node's `parent`: one pass with a stack of the last node seen at each depth.
void link_parents(TreeNode& root);

// 1 when a later node of the same depth follows the node before any node of smaller depth, else 0.
[[nodiscard]] int has_later_sibling(const TreeNode& node);

// Sets NODE_LATER_SIBLING of every node in one pass from the end, and drops line texts built before,
// so that each shown row builds its own again. Returns 0.
int build_tree_lines(TreeNode& root);

// The node's line graphics in code page 437 (two characters per level, the root level included):
// built on first use from the parent links and the sibling bits; null when memory ran out.
[[nodiscard]] const char* node_lines(TreeNode& node);

// The node's path without drive: "\" for the root, "\DOS\UTIL" below it, "" for an empty node.
[[nodiscard]] std::string node_path(const TreeNode& node);

// The first node whose path equals `path` (without drive), compared component by component; where
// names differ only in letter case the one spelled exactly as asked wins, else the first. Null when
// there is none.
[[nodiscard]] TreeNode* find_node_by_path(std::string_view path, TreeNode& root);

// For depth 0 the node itself; otherwise the nearest earlier node of the same depth (`up` 0) or of
// depth - 1 (`up` 1, the parent); the root when the walk runs out.
[[nodiscard]] TreeNode* prev_at_depth(TreeNode* node, int up, TreeNode& root);
// The node `n` steps earlier along `prev`, stopping at the root.
[[nodiscard]] TreeNode* node_back(TreeNode* node, int n);
// For depth 0 the node itself; otherwise the next later node of the same depth anywhere further down,
// or the last node of the chain when there is none.
[[nodiscard]] TreeNode* next_at_depth(TreeNode* node);
// The last node of the chain.
[[nodiscard]] TreeNode* last_node(TreeNode* node);
// The first node from `node` on whose name matches `pattern`, both compared in upper case with the
// file-mask match; null when none does.
[[nodiscard]] TreeNode* find_node_by_pattern(TreeNode* node, const char* pattern);

// The number of nodes in the chain, the root included.
[[nodiscard]] std::size_t node_count(const TreeNode& root);

}  // namespace tree
