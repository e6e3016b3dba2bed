// The tree file of a drive: where it lives, its records, reading it as untrusted input, and writing it
// safely.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tree/tree_node.h"

namespace tree {

inline constexpr const char* TREE_FILE_PATTERN = "MORVANE.TRE\\MV_#.TRE";  // "#" is the drive letter
inline constexpr const char* FILE_OPEN_ERROR = "File open error %s \n";

// The tree file of `drive` for the setup file `setup_path`: the part after its last "\" replaced by
// "MORVANE.TRE\MV_#.TRE"; "\MV_#.TRE" in the current drive's root when the path has no "\".
[[nodiscard]] std::string tree_file_name(std::string_view setup_path, char drive);

// Takes the records of a tree file into the tree of `root` (freed first): the root record first, then
// one node per record, up to the first record that breaks a rule: a header of 4 bytes, `name_len`
// 2-257 with the name's zero as its last byte and no zero, "\" or "/" before it, a name other than "."
// and "..", a first record that is the root (depth 0, name "\"), later depths 1-127 and at most one
// more than the one before. Reading stops at that record; the records before it stay. Without a valid
// root record the tree holds only the root. Returns the number of records taken.
std::size_t parse_tree_records(const unsigned char* data, std::size_t size, TreeNode& root);

// The records of the tree in chain order, root first.
[[nodiscard]] std::string tree_file_bytes(const TreeNode& root);

// Reads the tree file into `root` (the tree is freed first). 0, or 1 when the file cannot be opened
// (the tree then holds only the root).
int read_tree_file(std::string_view file, TreeNode& root);

// Writes the tree to its file through a temporary file, so that a failure leaves the old file whole.
// 0, or 1 after "File open error %s \n" when it could not be written.
int write_tree_file(std::string_view file, const TreeNode& root);

}  // namespace tree
