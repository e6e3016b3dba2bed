// The two orders of a file list: the one a directory read builds, and the one a re-sort builds.
//
// A read inserts each new entry before the first entry that the sort mode puts after it; a re-sort
// swaps neighbours while the later one must come first. Both are stable orders over a strict weak
// ordering, so a stable sort with the same rule gives the same chain in O(n log n).
#pragma once

#include <cstdint>

#include "filelist/file_list.h"

namespace filelist {

// The entry's extension: the text from its last "." on, or null when the name has no "." but a
// leading one (which belongs to the name: .bashrc has no extension).
[[nodiscard]] const char* extension_of(const char* name);

// The order of reading: directories first, ascending by name whatever the mode; then files by the mode
// (0 and 4 ascending names; 1 largest first; 2 newest first; 3 names without extension in found order,
// then descending extensions; equal keys by ascending name; any other mode in found order).
// True when `a` goes before `b`.
[[nodiscard]] bool read_order_before(std::uint16_t sort_mode, const EntryInfo& a, const EntryInfo& b);

// The order of re-sorting: directories first, and within directories and within files by the mode
// (0 ascending names; 1 largest first; 2 newest first; 3 ascending extensions, names without extension
// last in found order; 4 larger mark words first; equal keys by ascending name; any other mode keeps).
// True when the entry (a_info, a_mark) goes before (b_info, b_mark).
[[nodiscard]] bool resort_order_before(std::uint16_t sort_mode, const EntryInfo& a, std::uint16_t a_mark,
                                       const EntryInfo& b, std::uint16_t b_mark);

// Relinks the chain `*head_ref` (nodes move, contents stay) into the order of reading under
// `sort_mode`, as if each entry had been inserted in chain order. For callers that gather entries
// first and order them once (directory reading, file find).
void arrange_as_read(ListEntry** head_ref, std::uint16_t sort_mode);

// Puts the contents of the chain from `first` (info, mark and dir; the nodes stay in place) into the
// order of re-sorting under `sort_mode`. Returns the number of nodes whose contents changed.
std::int32_t arrange_for_resort(ListEntry* first, std::uint16_t sort_mode);

}  // namespace filelist
