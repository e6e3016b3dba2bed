// Cursor movement, Enter, the mode switch and the line commands of the editor.
#include <algorithm>

#include "editor/editor_commands.h"
#include "editor/line_text.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"

namespace editor {
namespace {

constexpr const char* kJoinError = "Join Error";

// Length in characters, not bytes. The top line is measured as stored, other lines in their shown
// form, the same choice edit_turn makes, so the result is a valid cursor column.
int shown_length(const EditLine* line) {
  return char_count(is_top_line(line) ? std::string(line->bytes()) : shown_text(line->bytes()));
}

}  // namespace

// The row being left is painted again from the stored line before the cursor moves. Inside the
// window that is all the drawing needed; on row 1 the row stays and the whole view moves up a
// line.
void cursor_up(EditorState& state) {
  EditLine* line = state.cursor();
  if (is_top_line(line)) {
    return;
  }
  draw_line(state, line, state.row);
  state.file->current = line->prev();
  --state.line_counter;
  if (state.row > 1) {
    --state.row;
  } else {
    redraw_around_cursor(state);
  }
}

void cursor_down(EditorState& state) {
  EditLine* line = state.cursor();
  if (line->next() == nullptr) {
    return;
  }
  draw_line(state, line, state.row);
  state.file->current = line->next();
  ++state.line_counter;
  if (state.row < state.height) {
    ++state.row;
  } else {
    redraw_around_cursor(state);
  }
}

void page_up(EditorState& state) {
  int moved = 0;
  EditLine* line = state.cursor();
  while (moved < state.height - 1 && line->prev() != nullptr) {
    line = line->prev();
    ++moved;
  }
  if (moved < state.height - 1) {
    state.row = 1;
  }
  state.file->current = line;
  state.line_counter -= moved;
  redraw_around_cursor(state);
}

void page_down(EditorState& state) {
  int moved = 0;
  EditLine* line = state.cursor();
  while (moved < state.height - 1 && line->next() != nullptr) {
    line = line->next();
    ++moved;
  }
  state.file->current = line;
  state.line_counter += moved;
  redraw_around_cursor(state);
}

void line_home(EditorState& state) {
  state.column = 0;
  state.offset = 0;
  redraw_around_cursor(state);
}

void line_end(EditorState& state) {
  state.column = shown_length(state.cursor());
  follow_cursor(state);
}

void file_top(EditorState& state) {
  state.file->current = state.file->head;
  state.line_counter = 0;
  state.column = 0;
  state.offset = 0;
  state.row = 1;
  redraw_window(state, state.file->head);
}

// Lines do not store their numbers, so the counter is advanced along the walk. The last line lands
// on row 1 with blank rows below it.
void file_bottom(EditorState& state) {
  EditLine* line = state.cursor();
  for (EditLine* next = line->next(); next != nullptr; next = next->next()) {
    line = next;
    ++state.line_counter;
  }
  state.file->current = line;
  state.column = 0;
  state.offset = 0;
  state.row = 1;
  redraw_window(state, line);
}

// Integer division finds the next tab stop: if TAB_WIDTH were 8, columns 8 to 15 would all go to
// 16. The column may pass the end of the text.
void tab_right(EditorState& state) {
  state.column = (state.column / TAB_WIDTH + 1) * TAB_WIDTH;
  follow_cursor(state);
}

void tab_left(EditorState& state) {
  state.column = std::max(0, (state.column / TAB_WIDTH - 1) * TAB_WIDTH);
  if (state.column <= state.offset) {
    state.offset = state.column;
    redraw_around_cursor(state);
  }
}

// Insert mode splits the line at the cursor; replace mode only moves down. Either way the new
// column is the indent of the line being left.
void enter_key(EditorState& state) {
  EditLine* line = state.cursor();
  if (winlib::insert_get() != 0) {
    line_split(*state.file, line, state.column);
    EditLine* fresh = line->next();
    EditLine* below = fresh != nullptr ? fresh->next() : nullptr;
    // The new line joins the block only when marked lines lie on both sides of it.
    if (fresh != nullptr && line->mark() == LINE_MARKED && below != nullptr && below->mark() == LINE_MARKED) {
      fresh->set_mark(LINE_MARKED);
    }
  }
  if (line->next() == nullptr) {
    return;
  }
  state.file->current = line->next();
  ++state.line_counter;
  state.column = line_indent(line);
  if (state.row < state.height) {
    ++state.row;
  }
  follow_cursor(state);
}

// Only the flag changes here; editor_run reads it once the command returns and then takes a turn
// in the new mode.
void switch_mode(EditorState& state) {
  state.command_mode = !state.command_mode;
}

void delete_line(EditorState& state) {
  EditLine* line = state.cursor();
  if (is_top_line(line)) {
    return;
  }
  EditFile& file = *state.file;
  // The block's ends must leave the line before it is deleted: the start moves down, the end moves
  // up, and a block of this line alone is dropped.
  if (file.block_start == line && file.block_end == line) {
    file.block_start = file.block_end = nullptr;
  } else if (file.block_start == line) {
    file.block_start = line->next() != nullptr ? line->next() : file.block_start;
  } else if (file.block_end == line) {
    file.block_end = line->prev() != nullptr ? line->prev() : file.block_end;
  }
  if (line->next() != nullptr) {
    file.current = line->next();
  } else {
    file.current = line->prev();
    --state.line_counter;
    state.row = std::max(1, state.row - 1);
  }
  line_delete(line);
  file.modified = 1;
  redraw_around_cursor(state);
}

void join_lines(EditorState& state) {
  if (!line_join(*state.file, state.cursor())) {
    (void)winlib::msg_box("%s", kJoinError);
  }
  redraw_around_cursor(state);
}

}  // namespace editor
