// The command history: the last 20 commands typed at the "Command :" prompts, for the whole run, and
// the " Select command " picker that fetches one of them for editing.
#pragma once

#include <cstdint>

namespace exec {

inline constexpr int HISTORY_MAX = 20;    // entries the history keeps
inline constexpr int COMMAND_CHARS = 75;  // characters of a typed command
inline constexpr int HISTORY_FIELD = 76;  // cells an entry takes in the picker
inline constexpr const char* HISTORY_TITLE = " Select command ";
inline constexpr const char* COMMAND_PROMPT = "Command :";

// One command, allocated through the allocation wrappers (module "w_cmd").
struct HistoryEntry {
  HistoryEntry* next;                // newer entry, null for the newest
  HistoryEntry* prev;                // older entry, null for the oldest
  char text[COMMAND_CHARS * 4 + 1];  // 75 characters of UTF-8 and the terminating zero
};

// Process-wide: the oldest entry (the chain runs from it along `next`), whether the first entry
// exists, and how many entries were added (only tested for being above 0).
extern HistoryEntry* history_head;
extern bool history_ready;
extern int history_count;

// Makes the first entry (empty) and sets history_ready.
void history_init();
// Appends `text` (an empty entry when null) as the newest entry; the oldest goes when 20 exist. The
// first call fills the entry history_init made. Returns 0; when an entry cannot be allocated the
// history keeps what it had.
int history_add(const char* text);
// Frees every entry of the chain from `head` (each cleared first); the history is empty afterwards.
int history_free(HistoryEntry* head);

// The picker: lists the entries in a list window, the newest under the cursor. Up and Down move (Down
// on the newest adds an empty entry and edits it at once), Enter edits the cursor's entry in the
// "Command :" prompt on the last row, Del empties the history, Esc leaves. Returns the edited text
// after Enter in the prompt, else null. A prompt left without Enter keeps a picked entry as it was
// and removes only an empty entry that Down added. Null at once while nothing was ever added.
[[nodiscard]] char* history_pick();

// Writes `text` as a field of 76 cells at (col, row) of the current window, padded with blanks, in
// `attr` or, with `highlight`, in the colour slot Act. Filecursor.
void draw_history_entry(const char* text, int col, int row, std::uint8_t attr, bool highlight);
// Draws the entries from `head` on, the oldest in row 1.
void draw_history(const HistoryEntry* head);

}  // namespace exec
