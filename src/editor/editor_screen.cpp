// The editor's screen: text rows from the horizontal offset, marked lines in their colour, the status
// row, and the view that follows the cursor.
#include <algorithm>
#include <cstdio>

#include "editor/editor_state.h"
#include "editor/line_text.h"
#include "platform/files/drives.h"
#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/screen.h"
#include "winlib/text_utils.h"
#include "winlib/window.h"

namespace editor {
namespace {

constexpr int kPathField = 40;
constexpr int kStatusCells = 35;
constexpr const char* kStatusFormat = "Line %-5ld Row %-3d  %s";
constexpr const char* kLineFull = "LINE FULL";

// Makes `win` current for a moment and puts the previous one back when done.
class WindowFocus {
 public:
  // With a null window the current one stays as it is, and the destructor's restore changes
  // nothing.
  explicit WindowFocus(winlib::Window* win) : previous_(winlib::current_window) {
    if (win != nullptr) {
      winlib::current_window = win;
    }
  }
  ~WindowFocus() { winlib::current_window = previous_; }
  WindowFocus(const WindowFocus&) = delete;
  WindowFocus& operator=(const WindowFocus&) = delete;

 private:
  winlib::Window* previous_;
};

// The path cut to its last characters behind "..", so that it fits the field's cells.
std::string fitted_path(const std::string& path) {
  return winlib::text_shorten(path.c_str(), kPathField);
}

}  // namespace

// The prompts and a command-mode search set this; search again only reads it, so it repeats the
// last mode.
bool search_ignore_case = true;

// Clearing the pointer makes a second call harmless: close_windows closes the windows and the
// destructors call this again.
void EditorWindow::close() {
  if (window_ != nullptr) {
    winlib::win_close(window_);
    window_ = nullptr;
  }
}

// An exclusive bound for the offset in view_update. A line of 1500 characters gives 1501; a
// missing line and the top line count as empty and give MAX_TYPED_LENGTH.
int offset_limit(const EditLine* line) {
  int length = line == nullptr || is_top_line(line) ? 0 : char_count(shown_text(line->bytes()));
  return std::max(MAX_TYPED_LENGTH, length + 1);
}

// A null line paints an empty padded row, which clears old text below the end of the file.
void draw_line(EditorState& state, const EditLine* line, int row) {
  winlib::Window* win = state.text_window.get();
  if (win == nullptr) {
    return;
  }
  WindowFocus focus(win);
  std::string text = line != nullptr ? shown_slice(line->bytes(), state.offset, state.width) : std::string();
  // The marked colour is lent to the window for this one field, then the old attribute goes back
  // so that later output keeps its colour.
  std::uint8_t attr = win->attr;
  if (line != nullptr && line->mark() == LINE_MARKED) {
    win->attr = winlib::colour_slots[winlib::COL_ACT_FILECURSOR];
  }
  winlib::win_field(text, 1, row, state.width - 1, winlib::FIELD_PAD);
  win->attr = attr;
}

void redraw_window(EditorState& state, const EditLine* top) {
  winlib::scr_batch_begin(winlib::kBatchApplication);
  const EditLine* line = top;
  for (int row = 1; row <= state.height; ++row) {
    draw_line(state, line, row);
    line = line != nullptr ? line->next() : nullptr;
  }
  // The screen is shown here only if scr_batch_end reports kBatchNone; with any other result the
  // showing is left to later code.
  if (winlib::scr_batch_end(winlib::kBatchApplication) == winlib::kBatchNone) {
    winlib::scr_show_all();
  }
}

void redraw_around_cursor(EditorState& state) {
  EditLine* top = state.cursor();
  int above = 0;
  while (above < state.row - 1 && top->prev() != nullptr) {
    top = top->prev();
    ++above;
  }
  state.row = above + 1;
  redraw_window(state, top);
}

void draw_status(EditorState& state, int status_column, const char* note) {
  winlib::Window* win = state.status_row.get();
  if (win == nullptr) {
    return;
  }
  WindowFocus focus(win);
  winlib::win_field(fitted_path(state.full_path), 1, 1, kPathField - 1, winlib::FIELD_PAD);
  char status[80];
  const char* mode = winlib::insert_get() != 0 ? "INSERT" : "REPLACE";
  std::snprintf(status, sizeof status, kStatusFormat, static_cast<long>(state.line_counter), status_column,
                note != nullptr ? note : mode);
  // The right 35 cells of the row but its last (on an 80-column screen: from column 45).
  winlib::win_field(status, win->width - 35, 1, kStatusCells - 1, winlib::FIELD_PAD);
}

void view_update(winlib::LineEditView* base) {
  // Valid only for a base that is the first member of an EditorView, as edit_turn passes it.
  auto* view = reinterpret_cast<EditorView*>(base);
  EditorState& state = *view->state;
  // Requests 1 and 2 only report to the status row and leave the view where it is.
  if (base->request == 1 || base->request == 2) {
    state.line_counter = view->line_number;
    // A character typed at the line's limit is not taken: the status row says so, with a beep.
    draw_status(state, base->status_column, base->request == 2 ? kLineFull : nullptr);
    if (base->request == 2) {
      winlib::beep(0, 0);
    }
    return;
  }
  if (base->shift > 0) {
    // A scroll to the right is taken whole or not at all: with a limit of 1000, offset 960 and
    // shift 40 stay at 960. A scroll to the left stops at 0.
    if (base->offset + base->shift < view->offset_limit) {
      base->offset += base->shift;
    }
  } else {
    base->offset = std::max(0, base->offset + base->shift);
  }
  state.offset = base->offset;
  state.row = base->row + 1;
  redraw_around_cursor(state);
  base->row = state.row;
}

void follow_cursor(EditorState& state) {
  if (state.column < state.offset || state.column > state.offset + state.width - 1) {
    // Puts the cursor in the window's last column, or as near as offset 0 allows. At width 80,
    // column 100 gives offset 21, showing columns 21 to 100.
    state.offset = std::max(0, state.column - (state.width - 1));
  }
  redraw_around_cursor(state);
}

void take_name(EditorState& state, const std::string& name) {
  state.name = name;
  std::string full;
  // If the path cannot be resolved, the status row shows the name as given.
  state.full_path = platform::full_path(name, full) == platform::NO_ERROR ? full : name;
}

// The number must belong to the line, since later moves count on from it. The row is not set, so
// the target appears on the cursor's present row where enough lines lie above.
void jump_to(EditorState& state, EditLine* line, std::int32_t number, int column) {
  state.file->current = line;
  state.line_counter = number;
  state.column = column;
  state.command_mode = false;
  follow_cursor(state);
}

}  // namespace editor
