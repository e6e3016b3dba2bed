// Operations on selected files: one batch engine applies an operation to every selected entry of a
// list, with a status window, an optional question before each entry and Esc between entries. The
// operations are table entries; copy, move, delete and attribute are built in, and other modules add
// theirs (view, edit, command, search, compare, differences) with set_batch_operation.
#pragma once

#include <functional>
#include <string>

#include "filelist/file_list.h"
#include "fileops/copy.h"

namespace winlib {
struct Window;
}

namespace fileops {

// Operation codes.
inline constexpr int OP_COPY = 1;
inline constexpr int OP_DELETE = 3;
inline constexpr int OP_MOVE = 4;
inline constexpr int OP_VIEW = 5;
inline constexpr int OP_EDIT = 6;
inline constexpr int OP_COMMAND = 7;
inline constexpr int OP_SEARCH = 8;
inline constexpr int OP_COMPARE = 10;
inline constexpr int OP_DIFFERENCES = 11;
inline constexpr int OP_ATTRIBUTE = 12;
inline constexpr int OP_BUILTIN_EDIT = 13;
inline constexpr int OP_CODES = 14;  // codes are below this

// What a step did with its entry.
enum class StepEnd {
  next,     // refresh the entry from the disk and go on with the next one
  removed,  // the step took the entry out of the list; `BatchRun::entry` is its neighbour
  repeat,   // handle the same entry again (the counter goes back by one)
};

// The state of one run, shared by the engine and the operation's preparation and step.
struct BatchRun {
  explicit BatchRun(filelist::FileList& run_list) : list(run_list) {}

  filelist::FileList& list;
  const struct BatchOperation* operation = nullptr;
  std::string other_directory;  // the destination or other directory (preset: the other list's path)
  std::string program;          // a program with a blank after it (view, edit, differences)
  std::string text;             // a typed template or output name, as the operation needs
  bool output_window = false;   // programs write into an output window (the preparation may decide)
  bool confirm = false;         // ask " Continue ? " before each entry
  bool go_on = true;            // cleared to end the run after this entry
  bool escaped = false;         // " Continue ? " was left with Esc: ask whether to cancel
  int counter = 0;              // entries handled, the current one included
  int total = 0;                // selected entries at the start
  filelist::ListEntry** current = nullptr;  // the caller's current entry, moved on when it leaves
  filelist::ListEntry* entry = nullptr;     // the entry being handled
  std::string path;                         // its path (a name, or the full path in a global list)
  int result = 0;                           // the last copy, move or delete result
  ReplaceRule replace = ReplaceRule::ask;   // copy and move without confirmation: the replace answers
  winlib::Window* status = nullptr;         // the status window
};

// One operation of the engine.
struct BatchOperation {
  int code;
  const char* text;      // shown before the path ("Copy "); null: the operation shows its own
  bool confirm_default;  // " With confirmation ? " preselection
  bool output_window;    // programs write into an output window, closed after "Press any key !"
  // Before the first entry: asks what it needs; false ends the run without doing anything.
  bool (*prepare)(BatchRun& run);
  // The work on `run.entry` (`run.path`).
  StepEnd (*step)(BatchRun& run);
};

// Adds or replaces the operation of `operation.code` (other modules register theirs at start-up).
void set_batch_operation(const BatchOperation& operation);

// Shows `run.entry` again after its step (the program draws it in its list); may stay empty. It is
// not called while an output window covers the list.
using EntryRedraw = std::function<void(filelist::FileList& list, filelist::ListEntry* entry)>;

// Applies the operation `code` to every selected entry of `list` (as many as were selected at the
// start), in list order. `current` is moved on when its entry leaves the list. Returns the last copy,
// move or delete result (0 when none failed).
int run_on_selected(filelist::ListEntry*& current, int code, filelist::FileList& list,
                    const EntryRedraw& redraw = {});

// The status window's text field: "Delete " at column 12 and the path at column 24 (the delete step
// and the search show theirs this way); with an empty path, `text` is a whole command text from
// column 12.
void show_step_text(BatchRun& run, const std::string& text, const std::string& path);

// " Continue ? " when confirmation is on: true to carry out the step. No ends the run at this entry;
// Esc ends it too and leads to the cancel question.
[[nodiscard]] bool ask_continue(BatchRun& run);

// Takes the run's entry out of the list (after its step moved or deleted it); `run.entry` becomes its
// neighbour. The step then returns StepEnd::removed.
void remove_run_entry(BatchRun& run);

// Takes an entry out of its list: the counts, byte totals and selection totals follow, the entry is
// freed, and `current` (when it was this entry) and `neighbour` become the following entry, or the
// preceding one at the end of the list (null when none is left).
void remove_list_entry(filelist::FileList& list, filelist::ListEntry* node, filelist::ListEntry*& current,
                       filelist::ListEntry*& neighbour);

// The destination prompt the batch and the main window share ("Destination :"); the program installs
// it (with its tree chooser). Returns 1 with the accepted folder in `text`, else 0.
using DestinationPrompt = int (*)(std::string& text, filelist::FileList& list);
void set_destination_prompt(DestinationPrompt prompt);
[[nodiscard]] int ask_batch_destination(std::string& text, filelist::FileList& list);

}  // namespace fileops
