// The prompt dialogs around the line editor: a one-row prompt line, a framed prompt box and a box
// with a formatted text and an input field.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/line_editor.h"
#include "winlib/memory.h"
#include "winlib/window.h"

namespace winlib {
namespace {

constexpr int kPromptSlot = 20;
constexpr int kPromptMode = 2 | EDIT_END_UP;  // cursor at the start; Up ends the edit
constexpr std::uint8_t kFramedFlags = WIN_SINGLE | WIN_SHADOW | WIN_CLEAR;

// Widths on screen, in cells.
int char_count(std::string_view text) {
  return platform::text_width(text);
}

// Opens the window, edits in insert mode, and closes the window again; 0 when it cannot open.
KeyCode edit_in_window(int col, int row, int width, int height, std::uint8_t flags, std::string_view text,
                       EditBuffer buf, int field_col, int field_row, int field_width, int size, int mode) {
  Window* win = nullptr;
  std::uint8_t attr = colour_slots[kPromptSlot];
  if (win_open(&win, col, row, width, height, attr, attr, flags, {}) != 0) {
    return platform::KC_NONE;
  }
  if (!text.empty()) {
    win_print(1, 1, text, win->width, PRINT_PLAIN);
  }
  insert_on();
  int pos = 0;
  KeyCode key = edit_field(field_col, field_row, buf, field_width, size, mode, pos);
  insert_off();
  cursor_shape(2);
  win_close(win);
  return key;
}

}  // namespace

KeyCode edit_line(EditBuffer buf, const char* prompt, int col, int row, int width, int size, bool more_keys) {
  std::string_view text = prompt != nullptr ? prompt : "";
  int length = char_count(text);
  int field_col = length > 0 ? length + 2 : 1;
  int mode = more_keys ? 2 | EDIT_END_MOVES : kPromptMode;
  return edit_in_window(col, row, width, 1, WIN_CLEAR, text, buf, field_col, 1, width - length - 3, size,
                        mode);
}

KeyCode edit_prompt(EditBuffer buf, const char* prompt, int col, int row, int width, int size) {
  std::string_view text = prompt != nullptr ? prompt : "";
  int length = char_count(text);
  int field_col = length > 0 ? length + 2 : 1;
  if (col + width >= screen_cols) {
    col = std::max(screen_cols - width - 3, 1);
  }
  return edit_in_window(col, row, width, 3, kFramedFlags, text, buf, field_col, 1, width - length - 3, size,
                        kPromptMode);
}

KeyCode edit_box(EditBuffer buf, int col, int row, int width, int size, int field_col, int field_row,
                 const char* format, ...) {
  auto capacity = static_cast<std::size_t>(std::max(screen_rows * screen_cols, 1));
  auto* text = static_cast<char*>(mem_alloc(capacity, "W_EDIT", __LINE__));
  if (text == nullptr) {
    return platform::KC_NONE;
  }
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, capacity, format, arguments);
  va_end(arguments);
  std::string_view view = text;
  int lines = static_cast<int>(std::count(view.begin(), view.end(), '\n'));
  int longest = 0;
  for (std::size_t start = 0; start <= view.size();) {
    std::size_t end = std::min(view.find('\n', start), view.size());
    longest = std::max(longest, char_count(view.substr(start, end - start)));
    start = end + 1;
  }
  KeyCode key = edit_in_window(col, row, longest + 1 + width, lines + 3, kFramedFlags, view, buf, field_col,
                               field_row, width, size, kPromptMode);
  mem_free(text);
  return key;
}

}  // namespace winlib
