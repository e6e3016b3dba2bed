// Cursor movement in a file list: the cursor cell follows the entry, and the page scrolls where needed.
#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "winlib/screen.h"

namespace app {
namespace {

using filelist::FileList;
using filelist::ListEntry;

void redraw_page(RunState& run) {
  run.level = LEVEL_REDRAW;
}

void home(RunState& run, FileList& list) {
  list.cursor = head(list);
  list.cursor_index = 0;
  list.cursor_x = 1;
  list.cursor_y = 1;
  redraw_page(run);
}

// Asks for more steps than a list can hold, so step_forward stops at the last entry and moved
// gives the steps taken. The index must be right before place_cursor, which works the cell out
// from it.
void end(RunState& run, FileList& list) {
  std::int32_t moved = 0;
  list.cursor = filelist::step_forward(list.cursor, 0x7FFFFFFF, moved);
  list.cursor_index += moved;
  filelist::place_cursor(list, list.cursor_index);
  redraw_page(run);
}

void down(RunState& run, FileList& list) {
  if (list.cursor->next == nullptr) {
    return;
  }
  int w = list.col_width_draw;
  list.cursor = list.cursor->next;
  ++list.cursor_index;
  ++list.cursor_y;
  // Entries use rows 1 to rows_avail - 2: with rows_avail 22, row 20 is the last and reaching 21
  // leaves the column.
  if (list.cursor_y >= list.rows_avail - 1) {
    // The next column must fit whole. With w 20 and win_width 70, x goes from 1 to 21 to 41, and
    // there 81 is too wide, so the cell stays at the bottom row and the page scrolls.
    if (list.cursor_x + 2 * w < list.win_width) {
      list.cursor_y = 1;
      list.cursor_x = static_cast<std::int16_t>(list.cursor_x + w);
    } else {
      list.cursor_y = static_cast<std::int16_t>(list.rows_avail - 2);
      redraw_page(run);
    }
  }
}

void up(RunState& run, FileList& list) {
  if (list.cursor->prev == nullptr) {
    return;
  }
  int w = list.col_width_draw;
  list.cursor = list.cursor->prev;
  --list.cursor_index;
  --list.cursor_y;
  if (list.cursor_y < 1) {
    list.cursor_y = static_cast<std::int16_t>(list.rows_avail - 2);
    list.cursor_x = static_cast<std::int16_t>(list.cursor_x - w);
    // Already in the first column: x 1 less a width of 20 gives -19, so the cell returns to the
    // top left and the page scrolls back.
    if (list.cursor_x < 1) {
      list.cursor_x = 1;
      list.cursor_y = 1;
      redraw_page(run);
    }
  }
}

void right(RunState& run, FileList& list) {
  int rows = list.rows_per_column;
  // With 50 entries and 20 rows, index 29 still jumps to 49, the last entry, while index 30 would
  // overshoot and goes to the end instead.
  if (list.cursor_index + rows >= list.count) {
    end(run, list);
    return;
  }
  std::int32_t moved = 0;
  list.cursor = filelist::step_forward(list.cursor, rows, moved);
  list.cursor_index += moved;
  int w = list.col_width_draw;
  if (list.cursor_x + 2 * w < list.win_width) {
    list.cursor_x = static_cast<std::int16_t>(list.cursor_x + w);
  } else {
    redraw_page(run);
  }
}

void left(RunState& run, FileList& list) {
  int rows = list.rows_per_column;
  if (list.cursor_index - rows < 0) {
    home(run, list);
    return;
  }
  std::int32_t moved = 0;
  list.cursor = filelist::step_back(list.cursor, rows, moved);
  list.cursor_index -= moved;
  list.cursor_x = static_cast<std::int16_t>(list.cursor_x - list.col_width_draw);
  if (list.cursor_x < 1) {
    list.cursor_x = 1;
    list.cursor_y = 1;
    redraw_page(run);
  }
}

}  // namespace

void move_cursor(RunState& run, platform::KeyCode key) {
  FileList& list = *run.list;
  if (list.cursor == nullptr) {
    return;
  }
  // Nothing is shown here: the next pass of the loop shows the moved cursor and page at once.
  winlib::scr_batch_begin(winlib::kBatchApplication);
  // Must run before the switch, since the moves overwrite the cursor entry and cell that are still
  // the old ones here.
  draw_cursor(run, 0);
  switch (key) {
    case platform::KC_DOWN:
      down(run, list);
      break;
    case platform::KC_UP:
      up(run, list);
      break;
    case platform::KC_RIGHT:
    case platform::KC_PGDN:
      right(run, list);
      break;
    case platform::KC_LEFT:
    case platform::KC_PGUP:
      left(run, list);
      break;
    case platform::KC_HOME:
      home(run, list);
      break;
    case platform::KC_END:
      end(run, list);
      break;
    default:
      break;
  }
  (void)winlib::scr_batch_end(winlib::kBatchApplication);
}

}  // namespace app
