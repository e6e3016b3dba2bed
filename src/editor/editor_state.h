// The state of the editor's command loop: the current file, the cursor and view, the mode, the texts
// it keeps, and its three windows; with the screen routines that every command uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "editor/line_chain.h"
#include "platform/keys/key_codes.h"
#include "winlib/line_editor.h"

namespace winlib {
struct Window;
}

namespace editor {

using platform::KeyCode;

// Key codes of the menu entries that no key gives.
inline constexpr KeyCode CMD_SHELL = 0x1001;
inline constexpr KeyCode CMD_PASTE_SCREEN = 0x1002;

// The last search mode: true ignores the case of ASCII letters. It lasts for the whole program run.
extern bool search_ignore_case;

// A window that closes itself.
class EditorWindow {
 public:
  EditorWindow() = default;
  ~EditorWindow() { close(); }
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;
  void close();
  [[nodiscard]] winlib::Window* get() const { return window_; }
  [[nodiscard]] winlib::Window** handle() { return &window_; }

 private:
  winlib::Window* window_ = nullptr;
};

struct EditorState;

// The view record handed to the line editor and its callback; the line editor's part comes first.
struct EditorView {
  winlib::LineEditView base;
  EditorState* state = nullptr;
  EditLine* line = nullptr;  // the cursor line
  int height = 0;            // text window size
  int width = 0;
  int offset_limit = 0;  // the offset stays below this
  std::int32_t line_number = 0;
};

// The line editor hands the view back as its own part; the record starts with that part.
static_assert(std::is_standard_layout_v<EditorView>);

struct EditorState {
  EditFile* file = nullptr;  // the current file; its `current` is the cursor line
  int column = 0;            // 0-based, may lie beyond the end of the text
  int row = 1;               // 1-based row of the cursor line in the text window
  int offset = 0;            // the text column shown in the window's first column
  std::int32_t line_counter = 0;
  bool command_mode = false;
  KeyCode pending = 0;
  KeyCode start_key = 0;
  bool start_search = false;  // the next search is the start key's: a match at the cursor counts
  bool exit = false;
  std::string search_text;
  std::string command_buffer;
  std::string name;       // the current file's name as typed or chosen
  std::string full_path;  // shown in the status row
  int height = 0;         // text window rows
  int width = 0;          // text window columns
  EditorWindow status_row;
  EditorWindow menu_row;
  EditorWindow text_window;

  [[nodiscard]] EditLine* cursor() const { return file->current; }
};

// Screen routines (editor_screen.cpp).
void draw_line(EditorState& state, const EditLine* line, int row);
void redraw_window(EditorState& state, const EditLine* top);
// Redraws with the cursor kept on its row where the lines above allow it (fewer rows up at the top).
void redraw_around_cursor(EditorState& state);
// The line editor's callback: a status report (request 1) or a horizontal scroll and redraw.
void view_update(winlib::LineEditView* view);
// The status row; `note` stands in place of INSERT or REPLACE when given.
void draw_status(EditorState& state, int status_column, const char* note = nullptr);
// Makes the cursor column visible (the offset follows) and redraws around the cursor row.
void follow_cursor(EditorState& state);
// The full path of the name, for the status row and the file record.
void take_name(EditorState& state, const std::string& name);
// The largest offset + 1 for the cursor line: 1000, or more for a longer line.
[[nodiscard]] int offset_limit(const EditLine* line);

// Moves the cursor to `line` whose number is `number`, in edit mode, the view following.
void jump_to(EditorState& state, EditLine* line, std::int32_t number, int column);

// Runs the command loop on a file of the open-file list until the last open file is closed. A
// nonzero `start_key` is carried out first; `search_text` starts the search text. Returns 0.
int editor_run(EditFile* file, const std::string& name, KeyCode start_key, std::string_view search_text);

}  // namespace editor
