// The tree's services installed at start-up, and file find from the Special menu.
#pragma once

#include <string>
#include <string_view>

#include "tree/file_find.h"

namespace app {

struct RunState;

// Gives the tree the setup path (for its tree files), the file operations it asks for, and the file
// lists the paths of global-list entries.
void install_tree_services(std::string_view setup_path);

// File find: "Search :", the search, and a run on the global list of hits (" No Files found ! " when
// there are none).
void file_find_command(RunState& run);

// File find from `start` (a full or relative directory) for `pattern` with a per-file test (may be
// null), and a run on the global list of hits (" No Files found ! " when there are none); the
// current drive and directory are kept.
void find_into_global_list(const std::string& start, const std::string& pattern, tree::FileTest test);

}  // namespace app
