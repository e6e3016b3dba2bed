// Loading the current drive's tree: from its tree file, or by a scan that writes the file; the
// diskette rule; the drive of the tree in memory.
#pragma once

#include <string>
#include <string_view>

#include "tree/tree_node.h"

namespace tree {

// Modes of load_tree.
inline constexpr int LOAD_READ = 0;   // the tree file, or a scan when there is none (also modes 2, 3, 5, 6)
inline constexpr int LOAD_SCAN = 1;   // scan the drive and write the tree file
inline constexpr int LOAD_WRITE = 4;  // write the tree in memory to the file, then link and build lines

inline constexpr const char* READING_TREE_MESSAGE = " Reading directory tree";

// The setup file's path, from which the tree files' folder follows; the start-up sets it.
void set_tree_setup_path(std::string_view setup_path);
[[nodiscard]] const std::string& tree_setup_path();

// The drive letter of the tree loaded last (upper case), or 0 before any.
[[nodiscard]] char tree_drive();

// Loads the current drive's tree into `root` by `mode` (LOAD_*); `list_kind` is the caller's list
// kind, which decides the diskette rule: on A: and B: a single list (kind 0) or another diskette drive
// than the one loaded last always scans. Afterwards the parents are linked and the line bits built.
// A scan cancelled with Esc is used but not written. Returns 0.
int load_tree(int mode, TreeNode& root, int list_kind);

// Back to the state at program start (no tree loaded yet); for tests.
void tree_load_reset();

}  // namespace tree
