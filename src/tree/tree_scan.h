// Scanning the current drive's directories into a tree.
#pragma once

#include "tree/tree_node.h"

namespace winlib {
struct Window;
}

namespace tree {

inline constexpr const char* READING_NUMBER_TEXT = " Reading directory nr. %d";

// Appends a node for every directory of the current drive below the root that `root` holds (reset
// beforehand), in depth-first order with each directory's children sorted by name. Hidden directories
// are listed; links to directories and pseudo file systems are not entered; a directory that cannot be
// read is listed without children. The counter goes to row 1 of `box` when given; Esc asks
// " Cancel operation ? ". True when the scan ran to the end, false when it was cancelled.
[[nodiscard]] bool scan_drive(TreeNode& root, winlib::Window* box);

}  // namespace tree
