// The tree's services installed at start-up, and file find from the Special menu.
#pragma once

#include <string_view>

namespace app {

struct RunState;

// Gives the tree the setup path (for its tree files), the file operations it asks for, and the file
// lists the paths of global-list entries.
void install_tree_services(std::string_view setup_path);

// File find: "Search :", the search, and a run on the global list of hits (" No Files found ! " when
// there are none).
void file_find_command(RunState& run);

}  // namespace app
