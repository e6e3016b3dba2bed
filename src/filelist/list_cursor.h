// Moving the cursor of a file list with the cursor keys: the cursor cell follows the entry through the
// columns of the page, and the page turns where the cell would leave it.
#pragma once

#include "filelist/file_list.h"
#include "platform/keys/key_codes.h"

namespace filelist {

// Moves the list's cursor for Up, Down, Left, Right, PgUp, PgDn, Home or End (other keys do nothing).
// True when the page must be drawn again around the new cursor cell.
[[nodiscard]] bool move_list_cursor(FileList& list, platform::KeyCode key);

}  // namespace filelist
