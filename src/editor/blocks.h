// The marked block: one run of whole lines of one open file, at most one among all open files. Its
// ends are the block pointers of the file; every line from start to end carries LINE_MARKED.
#pragma once

#include "editor/line_chain.h"

namespace editor {

// The first file of the list (from `first` on) that holds a block, or null.
[[nodiscard]] EditFile* find_block_file(EditFile* first);
// True when the file holds a block.
[[nodiscard]] bool has_block(const EditFile& file);
// True when `line` comes before `other` in their chain (false for the same line).
[[nodiscard]] bool comes_before(const EditLine* line, const EditLine* other);
// True when `line` lies between the block's start and end, both included.
[[nodiscard]] bool in_block(const EditFile& file, const EditLine* line);

// Puts start before end and marks every line between them.
void block_mark(EditFile& file);
// Takes the marks off the block's lines; the pointers stay.
void block_unmark(EditFile& file);
// Clears the pointers and the marks of every line of the file.
void block_clear(EditFile& file);
// Deletes the block's lines (the pointers are left for the caller to clear).
void block_delete(EditFile& file);
// Inserts copies of the block of `block_file` after `destination` (a line of `destination_file`).
// 1 when the destination lies inside the block before its end (" Source-Destination conflict "), else
// 0. The copies are unmarked.
[[nodiscard]] int block_copy(const EditFile& block_file, EditLine* destination,
                             const EditFile& destination_file);

// The Alt-L rule: with no block the line alone becomes the block; with one, a line not below the start
// moves the start there, any other line moves the end there.
void block_extend(EditFile& file, EditLine* line);
// Moves a line out of the block before its lines are deleted: to the line before the block, or the
// line after it when there is none before.
[[nodiscard]] EditLine* line_outside_block(const EditFile& file, EditLine* line);

}  // namespace editor
