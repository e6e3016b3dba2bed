// The editor's file commands: save, close, rename, load a further file, switch files, the shell and
// pasting the screen copy.
#include <string>

#include "editor/command_run.h"
#include "editor/editor_commands.h"
#include "editor/editor_files.h"
#include "editor/line_text.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "platform/terminal/video.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"

namespace editor {
namespace {

// Carries out the file commands by moving the view (column, row, offset, line number and name)
// between the editor state and the file records. Switching and loading first store the current
// view, then `show_file` fills the state from the chosen record and redraws. Closing the last file
// sets the exit flag instead.
constexpr const char* kThrowAwayQuestion = " Throw away changes ? ";

// Keeps the current file's view in its record while another file is shown.
void store_view(EditorState& state) {
  EditFile& file = *state.file;
  file.name = state.full_path;
  file.saved_column = state.column;
  file.saved_row = state.row;
  file.saved_offset = state.offset;
  file.saved_line_number = state.line_counter;
}

EditFile* last_file() {
  EditFile* file = open_files;
  while (file != nullptr && file->next != nullptr) {
    file = file->next;
  }
  return file;
}

}  // namespace

void show_file(EditorState& state, EditFile* file) {
  state.file = file;
  state.column = file->saved_column;
  state.row = file->saved_row;
  state.offset = file->saved_offset;
  state.line_counter = file->saved_line_number;
  take_name(state, file->name);
  redraw_around_cursor(state);
}

void save_file(EditorState& state) {
  // A failed save leaves `modified` set, so `save_and_close` still asks before the changes are
  // dropped.
  if (editor_save(*state.file, state.name) == 0) {
    state.file->modified = 0;
  }
  take_name(state, state.name);
  state.file->name = state.full_path;
}

void close_file(EditorState& state) {
  EditFile* file = state.file;
  if (file->modified != 0 && winlib::ask_yes_no(0, "%s", kThrowAwayQuestion) != 'Y') {
    return;
  }
  // The neighbour is picked while the record's links still exist: the next file, or the previous
  // one when the last in the list closes.
  EditFile* other = file->next != nullptr ? file->next : file->prev;
  open_file_remove(file);
  if (other == nullptr) {
    state.file = nullptr;
    state.exit = true;
    return;
  }
  show_file(state, other);
}

void save_and_close(EditorState& state) {
  save_file(state);
  close_file(state);
}

void rename_file(EditorState& state) {
  // A copy is edited, so leaving the prompt without Enter keeps the old name. Nothing is renamed
  // on disk here.
  std::string typed = state.name;
  if (winlib::edit_prompt(typed, FILENAME_PROMPT, 20, 15, 45, 255) != platform::KC_ENTER) {
    return;
  }
  take_name(state, typed);
  state.file->name = state.full_path;
}

void load_further(EditorState& state) {
  // Must come before `take_name` below, which replaces the current file's name in the state.
  store_view(state);
  std::string name;
  EditFile* file = editor_load_further(name);
  if (file == nullptr || !chain_ensure_line(file->head)) {
    return;
  }
  take_name(state, name);
  file->name = state.full_path;
  file->current = file->head;
  file->saved_column = 0;
  file->saved_row = 1;
  file->saved_offset = 0;
  file->saved_line_number = 0;
  show_file(state, file);
}

void next_file(EditorState& state) {
  store_view(state);
  // Wraps from the last file to the first. With a single file this shows the same one again, from
  // the view just stored.
  show_file(state, state.file->next != nullptr ? state.file->next : open_files);
}

void previous_file(EditorState& state) {
  store_view(state);
  show_file(state, state.file->prev != nullptr ? state.file->prev : last_file());
}

void shell(EditorState& /*state*/) {
  run_shell();
}

void paste_screen(EditorState& state) {
  const platform::Cell* copy = winlib::dark_save;
  if (copy == nullptr) {
    return;
  }
  // The copy keeps the size the screen had when it darkened; before that, empty rows of the screen.
  int rows = winlib::dark_save_rows > 0 ? winlib::dark_save_rows : winlib::screen_rows;
  // `cols` is also the row stride of the copy: at 80 columns, row 2, column 5 is cell 165.
  int cols = winlib::dark_save_cols > 0 ? winlib::dark_save_cols : winlib::screen_cols;
  EditLine* after = state.cursor();
  for (int row = 0; row < rows; ++row) {
    std::string text;
    for (int col = 0; col < cols; ++col) {
      char32_t ch = copy[row * cols + col].ch;
      if (ch == 0) {
        break;
      }
      platform::append_cell_chars(text, ch);  // a wide character's tail cell adds nothing
    }
    EditLine* line = line_insert_after(after, without_trailing_blanks(text));
    // When no further line can be inserted, the rows pasted so far stay and the file still counts
    // as modified.
    if (line == nullptr) {
      break;
    }
    // Each row goes below the one before it; inserting at the cursor every time would reverse
    // them.
    after = line;
  }
  state.file->modified = 1;
  redraw_around_cursor(state);
}

}  // namespace editor
