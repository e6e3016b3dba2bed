// The batch engine: the selected entries of a list one after the other, with the status window, the
// running counter, the refresh of each handled entry and Esc between entries.
#include "fileops/batch.h"

#include <array>
#include <chrono>
#include <optional>

#include "filelist/read_directory.h"
#include "fileops/batch_steps.h"
#include "fileops/copy.h"
#include "fileops/path_text.h"
#include "platform/files/dir_search.h"
#include "platform/system/signals.h"
#include "winlib/cancel_check.h"
#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace fileops {
namespace {

using filelist::ListEntry;

// Indexed by operation code. Slot 0 stays empty, and an empty slot makes operation_of return null,
// which ends run_on_selected with 0.
std::array<std::optional<BatchOperation>, OP_CODES> operations;
DestinationPrompt destination_prompt = nullptr;

// The static local's initialiser copies the built-in operations into the table on the first call
// and never again. The result points into the table, so registering the same code later changes
// what an earlier pointer shows.
const BatchOperation* operation_of(int code) {
  static const bool built_in = [] {
    for (const BatchOperation& operation : built_in_operations()) {
      operations[static_cast<std::size_t>(operation.code)] = operation;
    }
    return true;
  }();
  (void)built_in;
  if (code <= 0 || code >= OP_CODES || !operations[static_cast<std::size_t>(code)]) {
    return nullptr;
  }
  return &*operations[static_cast<std::size_t>(code)];
}

// The windows of a run, opened in order and closed in reverse, also when a test ends the run.
class BatchWindows {
 public:
  // The screen is saved before a window opens, so that the destructor can put it back. caller_ is
  // read before the status window opens, since it must name a window the steps can write to; it
  // matters only when there is no output window.
  BatchWindows(BatchRun& run, bool output) : run_(run), saved_(winlib::scr_save_all()) {
    if (output) {
      open(&output_, output_place, winlib::colour_slots[winlib::COL_MAIN_WINDOW],
           winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME]);
    }
    caller_ = winlib::current_window;
    std::uint8_t info = winlib::colour_slots[winlib::COL_INFO_WINDOW];
    open(&run.status, status_place, info, info);
  }
  // The final screen restore comes after the windows are closed. The wait for a key depends on
  // finished(), so a run left by an exception closes its output window without waiting for input.
  ~BatchWindows() {
    if (run_.operation != nullptr && run_.operation->code == OP_COPY) {
      close_copy_window();
    }
    if (run_.status != nullptr) {
      winlib::win_close(run_.status);
      run_.status = nullptr;
    }
    if (output_ != nullptr) {
      winlib::win_select(output_);
      if (finished_) {
        winlib::win_printf_here("\nPress any key !");
        (void)winlib::getkey();
      }
      winlib::win_close(output_);
    }
    if (saved_ != nullptr) {
      winlib::scr_restore_all(saved_);
    }
  }
  BatchWindows(const BatchWindows&) = delete;
  BatchWindows& operator=(const BatchWindows&) = delete;

  // The window output goes to while a step runs: the output window, else the one current before.
  void select_work() const {
    // The caller's window does not belong to this class and may have been closed meanwhile, hence
    // the test of is_open.
    winlib::Window* work = output_ != nullptr ? output_ : caller_;
    if (work != nullptr && work->is_open != 0) {
      winlib::win_select(work);
    }
  }
  void finished() { finished_ = true; }

 private:
  // The output window over the lists, the status window over the bottom rows; both across the screen.
  static winlib::WindowRect output_place() { return {1, 3, winlib::screen_cols, winlib::screen_rows - 5}; }
  // Rows are counted from the live screen size so that the two windows meet without overlapping:
  // with 25 rows the output window takes rows 3 to 22 and this one rows 23 to 25.
  static winlib::WindowRect status_place() {
    return {1, winlib::screen_rows - 2, winlib::screen_cols - 1, 3};
  }
  static void open(winlib::Window** handle, winlib::WindowRect (*place)(), std::uint8_t colour,
                   std::uint8_t frame) {
    winlib::WindowRect rect = place();
    (void)winlib::win_open(handle, rect.col, rect.row, rect.width, rect.height, colour, frame,
                           winlib::WIN_SINGLE | winlib::WIN_CLEAR, "");
    if (*handle != nullptr) {
      (*handle)->place = place;
    }
  }

  BatchRun& run_;
  winlib::Cell* saved_;
  winlib::Window* output_ = nullptr;
  winlib::Window* caller_ = nullptr;
  bool finished_ = false;
};

// The counter and command text of the entry: every entry when the user confirms each, else at most
// about 30 times a second (a run over many files would otherwise spend its time drawing).
void show_counter(BatchRun& run) {
  static std::chrono::steady_clock::time_point next_draw{};
  auto now = std::chrono::steady_clock::now();
  // next_draw is static and outlives a run, so the test of the counter is what makes the first
  // entry of a new run appear even within 33 ms of the last drawing.
  if (run.status == nullptr || (!run.confirm && run.counter > 1 && now < next_draw)) {
    return;
  }
  next_draw = now + std::chrono::milliseconds(33);
  winlib::win_select(run.status);
  winlib::win_printf(1, 1, "%d/%d : ", run.counter, run.total);
  if (run.operation->text != nullptr) {
    std::string text = run.operation->text + run.path;
    winlib::win_print(12, 1, winlib::shown_name(text), run.status->width - 15, winlib::PRINT_PAD);
  }
}

bool cancel_between(BatchRun& run) {
  int ctrl_break = platform::BREAK_CTRL_BREAK;
  // The first source that says yes ends the test, so after an Esc at " Continue ? " the break flag
  // and the keyboard are not looked at. The exchange clears the flag only if it holds Ctrl-Break;
  // another value stays for its own reader.
  bool asked = run.escaped ||
               platform::break_flag.compare_exchange_strong(ctrl_break, platform::BREAK_NONE) ||
               winlib::stop_key_waiting();
  // Cleared before the question, so that an answer other than Yes lets the run go on without
  // asking again after the next entry.
  run.escaped = false;
  return asked && winlib::ask_cancel();
}

// Handles the selected entries from the list's first on.
void walk_selected(BatchRun& run, BatchWindows& windows, const EntryRedraw& redraw) {
  int handled = 0;
  // Handled entries are counted against the total from the start, so the walk stops there even if
  // more entries are selected later in the list.
  for (ListEntry* node = *run.list.head_ref; node != nullptr && run.go_on && handled < run.total;) {
    if (!filelist::is_real(*node) || (node->mark & filelist::MARK_SELECTED) == 0 ||
        node->info->name == nullptr) {
      node = node->next;
      continue;
    }
    // Taken before the step, because a step that removes its entry also frees it; node must not be
    // read after StepEnd::removed.
    ListEntry* following = node->next;
    run.entry = node;
    run.path = join_path(filelist::entry_folder(*node, run.list), node->info->name);
    ++run.counter;
    ++handled;
    show_counter(run);
    windows.select_work();
    StepEnd end = run.operation->step(run);
    if (end == StepEnd::next) {
      (void)filelist::refresh_entry(*node, run.list);
      if (redraw && !run.output_window) {  // the output window covers the list
        redraw(run.list, node);
      }
      node = following;
    } else if (end == StepEnd::removed) {
      node = following;
    } else {
      // node stays where it is and both counts are undone, so the entry comes round again under
      // the same number: at 2/5 the counter drops to 1 and the next pass shows 2/5 once more.
      --run.counter;
      --handled;
    }
    // Also reached after a repeat, so a repeating entry can be cancelled. A run that has already
    // ended asks nothing.
    if (run.go_on && cancel_between(run)) {
      run.go_on = false;
    }
  }
}

}  // namespace

void set_batch_operation(const BatchOperation& operation) {
  (void)operation_of(0);  // the built-in ones first, so that they never replace a registered one
  // A code outside 1 to 13 is ignored without a report.
  if (operation.code > 0 && operation.code < OP_CODES) {
    operations[static_cast<std::size_t>(operation.code)] = operation;
  }
}

void set_destination_prompt(DestinationPrompt prompt) {
  destination_prompt = prompt;
}

int ask_batch_destination(std::string& text, filelist::FileList& list) {
  // With no prompt installed the 0 counts as a refusal, and the preparation of copy and move then
  // ends the run.
  return destination_prompt != nullptr ? destination_prompt(text, list) : 0;
}

void show_step_text(BatchRun& run, const std::string& text, const std::string& path) {
  if (run.status == nullptr) {
    return;
  }
  // Steps call this while their own window is current, so that window is selected again at the
  // end.
  winlib::Window* caller = winlib::current_window;
  winlib::win_select(run.status);
  int width = run.status->width - 15;
  if (path.empty()) {  // a whole command text from column 12
    winlib::win_print(12, 1, winlib::shown_name(text), width, winlib::PRINT_PAD);
  } else {
    winlib::win_print(12, 1, text, width, winlib::PRINT_PAD);
    // The path starts 12 columns further right than the text, so its width is 12 smaller and both
    // end at the same column.
    winlib::win_print(24, 1, winlib::shown_name(path), width - 12, winlib::PRINT_PAD);
  }
  if (caller != nullptr && caller->is_open != 0) {
    winlib::win_select(caller);
  }
}

bool ask_continue(BatchRun& run) {
  if (!run.confirm) {
    return true;
  }
  // No clears go_on and ends the run directly. Any other answer but Yes only sets escaped, which
  // cancel_between turns into the cancel question, unless the step clears it first as delete_step
  // does.
  int answer = winlib::ask_yes_no(1, " Continue ? ");
  if (answer == 'Y') {
    return true;
  }
  if (answer == 'N') {
    run.go_on = false;
  } else {
    run.escaped = true;
  }
  return false;
}

void remove_run_entry(BatchRun& run) {
  ListEntry* neighbour = nullptr;
  // Stands in for the caller's current entry when the run has none, as remove_list_entry needs a
  // reference.
  ListEntry* unused = nullptr;
  remove_list_entry(run.list, run.entry, run.current != nullptr ? *run.current : unused, neighbour);
  run.entry = neighbour;
}

// The counts and byte totals are corrected from node->info, so this has to happen before the entry
// is freed. A directory lowers the entry counts but not the byte totals. The list's cursor moves
// on in the same way as current, so neither is left pointing at freed memory.
void remove_list_entry(filelist::FileList& list, ListEntry* node, ListEntry*& current,
                       ListEntry*& neighbour) {
  ListEntry* following = node->next != nullptr ? node->next : node->prev;
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    *list.head_ref = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  }
  --list.count;
  bool directory = (node->info->attr & platform::FILE_DIRECTORY) != 0;
  if (!directory) {
    list.total_bytes -= node->info->size;
  }
  if ((node->mark & filelist::MARK_SELECTED) != 0) {
    --list.sel_count;
    list.sel_bytes -= directory ? 0 : node->info->size;
  }
  if (current == node) {
    current = following;
  }
  if (list.cursor == node) {
    list.cursor = following;
  }
  neighbour = following;
  // Both links are cut first, so that the chain handed to free_chain is this one entry and not the
  // rest of the list.
  node->next = nullptr;
  node->prev = nullptr;
  filelist::free_chain(&node);
}

// The preparation and the confirmation question both come before any window opens, so refusing
// either returns 0 with no entry touched.
int run_on_selected(ListEntry*& current, int code, filelist::FileList& list, const EntryRedraw& redraw) {
  if (list.sel_count <= 0) {
    (void)winlib::msg_box(" No files selected ! ");
    return 0;
  }
  BatchRun run(list);
  run.operation = operation_of(code);
  if (run.operation == nullptr) {
    return 0;
  }
  if (list.kind == filelist::KIND_TWO_LISTS) {
    const filelist::FileList* other = list.other != nullptr ? list.other : list.back;
    if (other != nullptr) {
      run.other_directory = other->path;
    }
  }
  // Copied before prepare runs, so that the preparation can still change it for this run without
  // altering the table.
  run.output_window = run.operation->output_window;
  if (run.operation->prepare != nullptr && !run.operation->prepare(run)) {
    return 0;
  }
  int answer = winlib::ask_yes_no(run.operation->confirm_default ? 1 : 0, " With confirmation ? ");
  if (answer != 'Y' && answer != 'N') {
    return 0;
  }
  run.confirm = answer == 'Y';
  // Kept as a fixed number, because moving or deleting entries lowers sel_count during the run.
  run.total = list.sel_count;
  run.current = &current;
  {
    // The inner block closes the windows before the result is returned; finished() must be the
    // last call in it, as the destructor reads that flag.
    BatchWindows windows(run, run.output_window);
    walk_selected(run, windows, redraw);
    windows.finished();
  }
  return run.result;
}

}  // namespace fileops
