// What the file commands of the main window share: the prompt box, the other list, entries leaving
// the list with the cursor's new cell, and the smaller commands (attributes, directory sizes).
#pragma once

#include <string>

#include "app/run_state.h"
#include "fileops/batch.h"
#include "platform/keys/key_codes.h"

namespace app {

// A prompt box of the list commands at column win_x + 5 and row R / 2; true when it ended with Enter.
[[nodiscard]] bool ask(RunState& run, const char* prompt, int width, int max_length, std::string& text);

// The path of an entry: its name, after its folder in a global list.
[[nodiscard]] std::string entry_path(const filelist::FileList& list, const filelist::ListEntry& entry);

// The other list of a two-list screen, else null.
[[nodiscard]] filelist::FileList* other_list(RunState& run);

// True when both name the same directory (their absolute forms agree).
[[nodiscard]] bool same_directory(const std::string& a, const std::string& b);

// Moves the cursor to the nearest entry that is not selected (before an operation that removes them).
void cursor_to_unselected(filelist::FileList& list);

// The entry leaves the list: counts and totals follow, the cursor goes to the following entry (same
// cell) or, for the last one, to the preceding entry (one cell back).
void entry_leaves(RunState& run, filelist::ListEntry* entry);

// After entries left: an empty list is re-read (a global list gets a loose work entry as cursor);
// otherwise the page is redrawn, from the first entry at 1, 1 when the cursor's cell no longer fits
// it or after a batch (`from_top`).
void after_entries_left(RunState& run, bool from_top);

// Draws one entry in its cell when it is on the shown page (the batch's redraw after each entry).
[[nodiscard]] fileops::EntryRedraw redraw_entry_function(RunState& run);

void attribute_command(RunState& run, platform::KeyCode key);
void directory_size_command(RunState& run, platform::KeyCode key);
void all_directory_sizes_command(RunState& run, platform::KeyCode key);

}  // namespace app
