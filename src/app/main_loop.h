// The file-list run: the main screen's lists, windows and command loop.
#pragma once

#include "filelist/file_list.h"

namespace app {

// Runs one file-list screen of `kind` (0 single list, 1 list and tree, 3 two lists); returns 0 when
// the user leaves it. Nested runs (F4) call it again; a 21st active run returns at once.
int file_list_run(int kind);

struct TrashView;

// Runs the command loop on a global list (flags GLOBAL_LIST: file find's hits, or the trash list with
// its entries in `trash`) until Esc; the list is freed at the end.
void run_global_list(filelist::FileListPtr list, TrashView* trash = nullptr);

// Frees the texts the runs keep between them (the destination/goto text); done at program exit.
void free_run_texts();

}  // namespace app
