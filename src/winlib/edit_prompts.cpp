// The prompt dialogs around the line editor: a one-row prompt line, a framed prompt box and a box
// with a formatted text and an input field.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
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

// Opens the window where `place` says, edits in insert mode, and closes the window again; 0 when it
// cannot open. The window follows a change of the screen's size (`place` is asked again), the text
// drawn again when its size changes; the field follows the window's width.
KeyCode edit_in_window(const PromptPlace& place, std::uint8_t flags, std::string_view text, EditBuffer buf,
                       int field_col, int field_row, int field_width, int size, int mode) {
  Window* win = nullptr;
  std::uint8_t attr = colour_slots[kPromptSlot];
  WindowRect rect = place();
  if (win_open(&win, rect.col, rect.row, rect.width, rect.height, attr, attr, flags, {}) != 0) {
    return platform::KC_NONE;
  }
  win->place = place;
  std::string kept_text(text);
  win->redraw = [win, kept_text] {
    if (!kept_text.empty()) {
      win_print(1, 1, kept_text, win->width, PRINT_PLAIN);
    }
  };
  win->redraw();
  insert_on();
  int pos = 0;
  KeyCode key = edit_field(field_col, field_row, buf, field_width, size, mode, pos);
  insert_off();
  cursor_shape(2);
  win_close(win);
  return key;
}

}  // namespace

PromptPlace place_below_corner(const Window* win, int offset, int width) {
  return [win, offset, width] {
    return WindowRect{offset + 1 + (win != nullptr ? win->x : 0), offset + 1 + (win != nullptr ? win->y : 0),
                      width, 3};
  };
}

KeyCode edit_line(EditBuffer buf, const char* prompt, const PromptPlace& place, int size, bool more_keys) {
  std::string_view text = prompt != nullptr ? prompt : "";
  int length = char_count(text);
  int field_col = length > 0 ? length + 2 : 1;
  int mode = more_keys ? 2 | EDIT_END_MOVES : kPromptMode;
  PromptPlace line = [place] {
    WindowRect rect = place();
    rect.height = 1;
    return rect;
  };
  return edit_in_window(line, WIN_CLEAR, text, buf, field_col, 1, line().width - length - 3, size, mode);
}

KeyCode edit_line(EditBuffer buf, const char* prompt, int col, int row, int width, int size, bool more_keys) {
  // A line on the bottom row stays on it, and one that reaches the right edge keeps reaching it.
  bool bottom = row == screen_rows;
  bool to_edge = col + width - 1 == screen_cols;
  PromptPlace place = [=] {
    return WindowRect{col, bottom ? screen_rows : row, to_edge ? screen_cols - col + 1 : width, 1};
  };
  return edit_line(buf, prompt, place, size, more_keys);
}

KeyCode edit_prompt(EditBuffer buf, const char* prompt, const PromptPlace& place, int size) {
  std::string_view text = prompt != nullptr ? prompt : "";
  int length = char_count(text);
  int field_col = length > 0 ? length + 2 : 1;
  PromptPlace box = [place] {
    WindowRect rect = place();
    rect.height = 3;
    if (rect.col + rect.width >= screen_cols) {
      rect.col = std::max(screen_cols - rect.width - 3, 1);
    }
    return rect;
  };
  return edit_in_window(box, kFramedFlags, text, buf, field_col, 1, box().width - length - 3, size,
                        kPromptMode);
}

KeyCode edit_prompt(EditBuffer buf, const char* prompt, int col, int row, int width, int size) {
  return edit_prompt(
      buf, prompt,
      [=] {
        return WindowRect{col, row, width, 3};
      },
      size);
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
  WindowRect rect{col, row, longest + 1 + width, lines + 3};
  KeyCode key = edit_in_window([rect] { return rect; }, kFramedFlags, view, buf, field_col, field_row, width,
                               size, kPromptMode);
  mem_free(text);
  return key;
}

}  // namespace winlib
