// The editor's command loop: its windows, the turns of edit mode (the line editor on the cursor line)
// and of command mode (a line number, a search or a program to run), and the entry point.
#include <algorithm>
#include <string>

#include "editor/command_run.h"
#include "editor/edit_file.h"
#include "editor/editor_commands.h"
#include "editor/editor_files.h"
#include "editor/line_text.h"
#include "winlib/colour_names.h"
#include "winlib/line_editor.h"
#include "winlib/menu.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace editor {
namespace {

constexpr std::string_view kNoSwapMark = "~NSWP";  // after a command: run it over the editor screen

// The three windows across the screen: the menu bar on the first row, the status on the last, the text
// between them; they follow the screen's size.
winlib::WindowRect status_place() {
  return {1, winlib::screen_rows, winlib::screen_cols, 1};
}

winlib::WindowRect menu_place() {
  return {1, 1, winlib::screen_cols, 1};
}

winlib::WindowRect text_place() {
  return {1, 2, winlib::screen_cols, winlib::screen_rows - 2};
}

void open_window(EditorWindow& window, winlib::WindowRect (*place)(), std::uint8_t colour) {
  winlib::WindowRect rect = place();
  (void)winlib::win_open(window.handle(), rect.col, rect.row, rect.width, rect.height, colour, colour,
                         winlib::WIN_CLEAR, "");
  if (window.get() != nullptr) {
    window.get()->place = place;
  }
}

// The text window at a new size: the cursor line keeps its row where the window still has it.
void relayout_text(EditorState& state) {
  winlib::Window* win = state.text_window.get();
  state.height = win->height;
  state.width = win->width;
  state.row = std::clamp(state.row, 1, std::max(state.height, 1));
  redraw_around_cursor(state);
}

void open_windows(EditorState& state) {
  state.height = winlib::screen_rows - 2;
  state.width = winlib::screen_cols;
  std::uint8_t status = winlib::colour_slots[winlib::COL_ACT_FILECURSOR];
  std::uint8_t text = winlib::colour_slots[winlib::COL_MAIN_WINDOW];
  open_window(state.status_row, status_place, status);
  if (winlib::Window* win = state.status_row.get()) {
    win->redraw = [&state] { draw_status(state, state.column + 1); };
  }
  open_window(state.menu_row, menu_place, text);
  (void)winlib::menu_bar(&editor_menu_bar(state.width), 1, platform::KC_NONE);
  open_window(state.text_window, text_place, text);
  if (winlib::Window* win = state.text_window.get()) {
    win->redraw = [&state] { relayout_text(state); };
  }
}

void close_windows(EditorState& state) {
  state.text_window.close();
  state.menu_row.close();
  state.status_row.close();
}

// Puts the cursor column where the line editor can show it and the view where the cursor is.
void keep_cursor_in_view(EditorState& state, int longest_column) {
  state.column = std::clamp(state.column, 0, longest_column);
  if (state.column < state.offset || state.column > state.offset + state.width - 1) {
    follow_cursor(state);
  }
}

// Edit mode: the line editor edits the cursor line in place; the key that ends it is the next key.
void edit_turn(EditorState& state) {
  EditLine* line = state.cursor();
  bool top = is_top_line(line);
  std::string original = top ? std::string(line->bytes()) : shown_text(line->bytes());
  std::string buffer = original;
  int size = std::max(MAX_TYPED_LENGTH, char_count(buffer));
  keep_cursor_in_view(state, std::max(size - 1, char_count(buffer)));
  std::uint16_t mark = line->mark();
  EditorView view;
  view.base.mark = &mark;
  view.base.offset = state.offset;
  view.base.row = state.row - 1;
  view.state = &state;
  view.line = line;
  view.height = state.height;
  view.width = state.width;
  view.offset_limit = offset_limit(line);
  view.line_number = state.line_counter;
  winlib::win_select(state.text_window.get());
  int column = state.column;
  state.pending =
      winlib::edit_field(1, state.row, buffer, state.width, size,
                         winlib::EDIT_LINE_MODE | winlib::EDIT_START_POS, column, view_update, &view.base);
  state.column = column;
  state.offset = view.base.offset;
  if (!top && buffer != original) {
    line_set_text(line, buffer);
    state.file->modified = 1;
  }
}

void run_command_input(const std::string& input) {
  std::size_t cut = input.rfind('~');
  if (cut != std::string::npos && std::string_view(input).substr(cut) == kNoSwapMark) {
    run_typed_command(input.substr(0, cut), true);
  } else {
    run_typed_command(input, false);
  }
}

// Carries out a command-mode input: a search, a line number, or a program.
void interpret(EditorState& state, std::string input) {
  std::size_t start = input.find_first_not_of(" \t");
  if (start == std::string::npos) {
    return;
  }
  input.erase(0, start);
  if (input[0] == '/' || input[0] == '\\') {
    state.search_text = input.substr(1);
    search_ignore_case = input[0] == '\\';
    search_from_cursor(state);
    state.command_mode = false;
    return;
  }
  long number = 0;
  if (parse_line_number(input, number) && number != 0) {
    EditLine* line = line_advance(state.file->head, static_cast<std::int32_t>(number));
    if (line != nullptr) {
      jump_to(state, line, number < 0 ? 0 : static_cast<std::int32_t>(number), state.column);
    }
    return;
  }
  run_command_input(input);
}

// Command mode: one input in the status row.
void command_turn(EditorState& state) {
  draw_status(state, state.column + 1);
  // The left part of the status row, whatever the screen's size.
  auto place = [] { return winlib::WindowRect{1, winlib::screen_rows, winlib::screen_cols - 36, 1}; };
  KeyCode key = winlib::edit_line(state.command_buffer, "", place, MAX_TYPED_LENGTH, false);
  state.pending = 0;
  if (key == platform::KC_ENTER) {
    interpret(state, state.command_buffer);
  } else {
    state.pending = key;  // Esc goes back to edit mode; Up moves the cursor
  }
}

void dispatch(EditorState& state, KeyCode key) {
  key = winlib::menu_bar(&editor_menu_bar(state.width), 0, key);
  if (key == platform::KC_NONE || (key == platform::KC_ENTER && state.command_mode)) {
    return;
  }
  if (EditorCommand command = command_for(key); command != nullptr) {
    command(state);
  }
}

// The start: the first text line is the cursor line on row 2, below the TOP OF FILE line.
void start(EditorState& state, EditFile* file, const std::string& name, KeyCode start_key,
           std::string_view search_text) {
  state.file = file;
  state.start_key = start_key;
  state.start_search = start_key != 0;
  state.search_text = std::string(search_text);
  file->block_start = nullptr;
  file->block_end = nullptr;
  take_name(state, name);
  (void)chain_ensure_line(file->head);
  file->current = file->head->next() != nullptr ? file->head->next() : file->head;
  state.line_counter = file->current == file->head ? 0 : 1;
  state.row = file->current == file->head ? 1 : 2;
  open_windows(state);
  redraw_window(state, file->head);
}

}  // namespace

int editor_run(EditFile* file, const std::string& name, KeyCode start_key, std::string_view search_text) {
  EditorState state;
  start(state, file, name, start_key, search_text);
  if (file->pending != nullptr) {
    // The first page is on screen; the rest of the file is read before the first key is taken.
    draw_status(state, state.column + 1);
    winlib::scr_show_all();
    state.exit = !finish_loading(*file, state.full_path);
  }
  while (!state.exit) {
    draw_status(state, state.column + 1);
    KeyCode key = state.start_key != 0 ? state.start_key : state.pending;
    state.start_key = 0;
    state.pending = 0;
    if (key != platform::KC_NONE && key != winlib::KC_RESIZE) {  // a new size is laid out already
      dispatch(state, key);
    }
    state.start_search = false;
    if (state.exit) {
      break;
    }
    if (state.command_mode) {
      command_turn(state);
    } else {
      edit_turn(state);
    }
  }
  close_windows(state);
  return 0;
}

namespace {

// A nested editor (started from a file list opened inside the editor) works on an open-file list of
// its own; the outer editor's list comes back when it ends.
class OpenFileScope {
 public:
  OpenFileScope() { swap_open_files(saved_); }
  ~OpenFileScope() {
    close_all_files();
    swap_open_files(saved_);
  }
  OpenFileScope(const OpenFileScope&) = delete;
  OpenFileScope& operator=(const OpenFileScope&) = delete;

 private:
  OpenFileList saved_;
};

}  // namespace

int edit_file(std::string_view name, KeyCode start_key, std::string_view search_text) {
  OpenFileScope scope;
  std::string buffer(name);
  EditFile* file = nullptr;
  int result = editor_load(buffer, file, true);
  if (result != LOAD_CANCELLED && file != nullptr) {
    (void)editor_run(file, buffer, start_key, search_text);
  }
  return result;
}

}  // namespace editor
