// Drawing the tree in its window: one node's line graphics and name, and a page of nodes.
#pragma once

#include <cstdint>
#include <string>

#include "tree/tree_node.h"

namespace tree {

// Flags of draw_tree_line.
inline constexpr int DRAW_CURSOR = 1;  // the name in the colour slot Select Files (the cursor)
inline constexpr int DRAW_FULL = 2;    // the name's field reaches the right edge of the tree area

// The node's line graphics as text (code page 437 characters as Unicode).
[[nodiscard]] std::string tree_lines_text(TreeNode& node);

// Writes the node's line graphics at (`column`, `row`) of the current window, cut at its inner right
// edge, and the name after them at column + 2 x (depth + 1), in `attr` or the cursor colour.
void draw_tree_line(TreeNode& node, int column, int row, std::uint8_t attr, int flags);

// Draws nodes from `first` on, one a row, in rows 1 to height - 2 of the current window; the rows
// left over are blanked. One screen update.
void draw_tree_page(TreeNode* first);

}  // namespace tree
