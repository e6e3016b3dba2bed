// Keeping a tree in memory in line with directories that other programs make, remove and rename, one
// directory at a time, without scanning the drive again.
#pragma once

#include <string_view>

#include "tree/tree_node.h"

namespace tree {

// The subdirectory `name` of the directory at `dir_path` (without drive, "\" for the root) now exists
// (`exists`) or no longer does: a node is placed among the directory's children in name order, or the
// child's node leaves with everything below it. True when the tree changed (nothing happens when the
// directory is not in the tree or the tree already agrees). A new node comes without children.
bool follow_subdirectory(TreeNode& root, std::string_view dir_path, std::string_view name, bool exists);

// The directory at `path` (without drive) is gone: its node leaves with everything below it. The root
// never leaves. True when the tree changed.
bool drop_directory(TreeNode& root, std::string_view path);

}  // namespace tree
