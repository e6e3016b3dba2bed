// The tree's services installed at start-up, and file find from the Special menu.
#pragma once

#include <string>
#include <string_view>

#include "tree/file_find.h"

namespace app {

// Gives the tree the setup path (for its tree files), the file operations it asks for, and the file
// lists the paths of global-list entries.
void install_tree_services(std::string_view setup_path);

// File find: "Search :" (the special commands' shared input text), the search, and a run on the
// global list of hits (" No Files found ! " when there are none).
void file_find_prompt();

// Splits a typed "folder\pattern" at its last "\": the start folder (the part up to and with the
// "\", the current drive's root without one) made full, and the pattern (trailing blanks removed;
// "*.*" when empty; lower case on a drive that folds case). The folder is matched to the disk level by
// level; false, after a message naming it, when it is not there.
[[nodiscard]] bool split_search_input(const std::string& input, std::string& start, std::string& pattern);

// File find from `start` (a full or relative directory) for `pattern` with a per-file test (may be
// null), and a run on the global list of hits (" No Files found ! " when there are none); the
// current drive and directory are kept.
void find_into_global_list(const std::string& start, const std::string& pattern, tree::FileTest test,
                           tree::FileProbe probe = nullptr);

}  // namespace app
