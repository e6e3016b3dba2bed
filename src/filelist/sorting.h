// Re-sorting a file list into the order of the sort mode after the mode or an entry changed.
#pragma once

#include <cstdint>

#include "filelist/file_list.h"

namespace filelist {

// Puts the chain `*head_ref` into re-sort order under the current sort mode (nothing in mode 8). The
// entries' contents (info, mark, dir) move between the nodes, which stay in place, so a node held by
// position (the cursor) shows another entry afterwards. The result is that of repeating sort_pass until
// a pass swaps nothing. Returns the number of nodes whose contents changed.
std::int32_t resort(ListEntry** head_ref);

// One pass over the chain: each entry is compared with its predecessor and their contents are swapped
// when it must come first. Returns the number of swaps.
std::int32_t sort_pass(ListEntry** head_ref);

}  // namespace filelist
