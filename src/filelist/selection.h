// Selection of files in a list: by cursor marks, by name pattern, inverted; recounting the totals; and
// finding entries by pattern.
#pragma once

#include "filelist/file_list.h"

namespace filelist {

// Clears the mark word of every entry (directories included), which also drops compare results and
// computed directory sizes; only the placeholder bit stays. The caller clears the totals.
void unselect_all(ListEntry* first);

// Selects every file whose name matches `pattern` (a file mask: "*.*" is "*", wildcards skip a leading
// "."). The totals are reset and then count only the files matched here.
void select_matching(ListEntry* first, const char* pattern, FileList& list);

// Flips the selection of every file and recounts the totals.
void invert_selection(ListEntry* first, FileList& list);

// Recomputes `sel_count` and `sel_bytes` from the marks of the files.
void recount_selection(ListEntry* first, FileList& list);

// The first entry from `from` itself on whose name matches `pattern`; null when none does.
[[nodiscard]] ListEntry* find_matching(ListEntry* from, const char* pattern);

// From `node` itself forward, the first entry that is not selected; failing that, from `node` backward;
// null when every entry is selected.
[[nodiscard]] ListEntry* nearest_unselected(ListEntry* node);

}  // namespace filelist
