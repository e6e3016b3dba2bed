// The commands of the editor's key table, one routine each, and the table that maps keys to them.
#pragma once

#include "editor/editor_state.h"

namespace winlib {
struct MenuBar;
}

namespace editor {

using EditorCommand = void (*)(EditorState& state);

// The command for a key, or null when the key does nothing.
[[nodiscard]] EditorCommand command_for(KeyCode key);
// The menu bar on the top row, `width` columns wide.
[[nodiscard]] winlib::MenuBar& editor_menu_bar(int width);

// Cursor movement and line commands (editor_moves.cpp).
void cursor_up(EditorState& state);
void cursor_down(EditorState& state);
void page_up(EditorState& state);
void page_down(EditorState& state);
void line_home(EditorState& state);
void line_end(EditorState& state);
void file_top(EditorState& state);
void file_bottom(EditorState& state);
void tab_right(EditorState& state);
void tab_left(EditorState& state);
void enter_key(EditorState& state);
void switch_mode(EditorState& state);
void delete_line(EditorState& state);
void join_lines(EditorState& state);

// File commands (editor_file_commands.cpp).
void save_file(EditorState& state);
void close_file(EditorState& state);
void save_and_close(EditorState& state);
void rename_file(EditorState& state);
void load_further(EditorState& state);
void next_file(EditorState& state);
void previous_file(EditorState& state);
void shell(EditorState& state);
void paste_screen(EditorState& state);
// Shows a file of the list as the current one (after a close, a switch or a load).
void show_file(EditorState& state, EditFile* file);

// Block commands (editor_block_commands.cpp).
void mark_block(EditorState& state);
void unmark_block(EditorState& state);
void copy_block(EditorState& state);
void move_block(EditorState& state);
void delete_block(EditorState& state);
void write_block(EditorState& state);

// Search and go to line (editor_search_commands.cpp).
void search_sensitive(EditorState& state);
void search_ignoring_case(EditorState& state);
void search_again(EditorState& state);
void goto_line(EditorState& state);
// Searches the search text from the cursor with the last search mode; the cursor moves to a match.
void search_from_cursor(EditorState& state);
// A whole decimal number (blanks around it allowed); false for anything else.
[[nodiscard]] bool parse_line_number(std::string_view text, long& number);

}  // namespace editor
