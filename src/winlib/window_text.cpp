// Text output into the current window: the character writer, the string writer with hot-key markup,
// formatted printing, the fast field writer and interior scrolling.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"
#include "winlib/window_cells.h"

namespace winlib {
namespace {

constexpr std::size_t kPrintfCharacters = 800;
constexpr char32_t kHotKeyMark = U'^';
constexpr int kHotKeySlot = 15;

int first_column(const Window* win) {
  return win_framed(win) ? 1 : 0;
}

void new_line(Window* win) {
  int max_row = win->height - (win_framed(win) ? 2 : 1);
  if (win->cur_row < max_row) {
    ++win->cur_row;
  } else {
    win_scroll_up();
  }
  win->cur_col = first_column(win);
}

int last_column(const Window* win) {
  return win_framed(win) ? win->width - 1 : win->width;
}

// A combining mark joins the cell before the text cursor (the lead of a wide character); with no cell
// before it in the row it takes a cell of its own and shows the stand-in.
bool join_previous(Window* win, char32_t mark) {
  int column = win->x + win->cur_col - 1;
  int row = win->y + win->cur_row;
  if (win->cur_col <= first_column(win)) {
    return false;
  }
  Cell* cell = lvb_cell(column, row);
  if (cell != nullptr && cell->ch == platform::kWideTail && win->cur_col - 1 > first_column(win)) {
    cell = lvb_cell(--column, row);
  }
  if (cell == nullptr) {
    return false;
  }
  cell->ch = platform::join_mark(cell->ch, mark);
  show_unbatched(column, row, 1);
  return true;
}

void put_shown(Window* win, char32_t ch) {
  if (put_cell(win->x + win->cur_col, win->y + win->cur_row, ch, win->attr)) {
    show_unbatched(win->x + win->cur_col, win->y + win->cur_row, 1);
  }
}

// Writes a character at the text cursor and moves it on by the cells it took. A wide character that
// has only one cell left in the row puts a filler there and goes to the next line (or stops there
// when lines do not wrap).
void write_character(Window* win, char32_t ch) {
  int cells = platform::char_cells(ch);
  if (cells == 0 && join_previous(win, ch)) {
    return;
  }
  int max_col = last_column(win);
  if (win->cur_col >= max_col) {
    if (print_no_wrap) {
      return;
    }
    new_line(win);
  }
  if (cells == 2 && win->cur_col + 1 >= max_col) {
    put_shown(win, platform::kWideFiller);
    ++win->cur_col;
    if (print_no_wrap) {
      return;
    }
    new_line(win);
  }
  put_shown(win, ch);
  ++win->cur_col;
  if (cells == 2) {
    put_shown(win, platform::kWideTail);
    ++win->cur_col;
  }
}

void scroll_interior(int lines) {
  Window* win = current_window;
  if (win == nullptr) {
    return;
  }
  int inset = win_framed(win) ? 1 : 0;
  scr_scroll_up(win->x + inset, win->y + inset, win->x + win->width - 1 - inset,
                win->y + win->height - 1 - inset, lines, win->attr);
}

// Builds the cells of a field in file-name layout: a name of at most 12 characters whose only "." lies
// before index 9 gets its extension in the tenth cell. A leading "." belongs to the name (.git, .env)
// and is never the extension's dot.
std::u32string file_name_layout(std::u32string cells) {
  if (cells == U"." || cells == U".." || cells.size() > 12) {
    return cells;
  }
  std::size_t dot = cells.find(U'.', 1);
  if (dot == std::u32string::npos || dot >= 9 || dot != cells.rfind(U'.')) {
    return cells;
  }
  return cells.substr(0, dot) + std::u32string(9 - dot, U' ') + cells.substr(dot + 1);
}

}  // namespace

void win_putc(char32_t ch) {
  if (screen_dark) {
    scr_dark_end();
  } else {
    last_activity = static_cast<std::int32_t>(tick_count.load());
  }
  Window* win = current_window;
  if (win == nullptr) {
    return;
  }
  switch (ch) {
    case U'\b':
      // Never back over the frame.
      if (win->cur_col > first_column(win)) {
        --win->cur_col;
        if (put_char(win->x + win->cur_col, win->y + win->cur_row, U' ')) {
          show_unbatched(win->x + win->cur_col, win->y + win->cur_row, 1);
        }
      }
      break;
    case U'\t':
      if (win->cur_col + 8 < win->width) {
        win->cur_col += 8;
      }
      break;
    case U'\n':
      new_line(win);
      break;
    case U'\r':
      win->cur_col = first_column(win);
      break;
    default:
      write_character(win, ch);
      break;
  }
  cursor_set(win->x + win->cur_col, win->y + win->cur_row);
}

void win_print(int col, int row, std::string_view text, int maxlen, int mode) {
  Window* win = current_window;
  if (win == nullptr) {
    return;
  }
  scr_batch_begin(kBatchLibrary);
  win_gotoxy(col, row);
  int start_col = win->cur_col;
  int start_row = win->cur_row;
  bool no_wrap = (mode & PRINT_NO_WRAP) != 0;
  if (no_wrap) {
    print_no_wrap = true;
  }
  std::u32string characters = platform::utf8_to_u32(text);
  // `maxlen` is a width on screen: a wide character takes two cells of it, a combining mark none.
  int room = maxlen;
  for (std::size_t i = 0; i < characters.size() && room > 0; ++i) {
    char32_t ch = characters[i];
    std::uint8_t attr = win->attr;
    if (ch == kHotKeyMark && i + 1 < characters.size()) {
      win->attr = colour_slots[kHotKeySlot];
      ch = characters[++i];
    }
    int cells = platform::char_cells(ch);
    if (cells > room) {
      ch = platform::kWideFiller;
      cells = 1;
    }
    win_putc(ch == LITERAL_CARET ? U'^' : ch);
    win->attr = attr;
    if (ch == U'\n' || ch == U'\r') {
      room = maxlen;
    } else if (ch == U'\b') {
      room += win->cur_col > 0 ? 1 : 0;
    } else {
      room -= cells;
    }
  }
  if ((mode & PRINT_PAD) != 0) {
    for (; room > 0; --room) {
      win_putc(U' ');
    }
  }
  if (scr_batch_end(kBatchNone) == kBatchNone) {
    if (win->cur_row != start_row) {
      win_show(win);
    } else {
      show_unbatched(win->x + start_col, win->y + start_row, maxlen);
    }
  }
  if (no_wrap) {
    print_no_wrap = false;
  }
}

void win_printf(int col, int row, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  int size = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  text.resize(static_cast<std::size_t>(std::max(size, 0)));
  // The formatted text holds at most 800 characters, whatever their byte length.
  std::size_t bytes = 0;
  for (std::size_t n = 0; bytes < text.size() && n < kPrintfCharacters; ++n) {
    bytes += platform::utf8_decode(text, bytes).length;
  }
  text.resize(bytes);
  int width = current_window != nullptr ? current_window->width : 0;
  win_print(col, row, text, width, PRINT_PLAIN);
}

void win_field(std::string_view text, int col, int row, int last, int opts) {
  Window* win = current_window;
  bool absolute = (opts & FIELD_ABSOLUTE) != 0;
  if (win == nullptr && (!absolute || (opts & FIELD_CHARS_ONLY) == 0)) {
    return;
  }
  int column = col;
  if (absolute) {
    column = col > 0 ? col - 1 : col;
    row = row >= screen_rows ? row - 1 : row;
  } else {
    if (!win_framed(win)) {
      column = column > 0 ? column - 1 : column;
      row = row > 0 ? row - 1 : row;
    }
    column += win->x;
    row += win->y;
  }
  std::uint8_t attr = 0;
  if (win != nullptr) {
    attr = (opts & FIELD_FRAME_ATTR) != 0 && !absolute ? win->frame_attr : win->attr;
  }
  std::u32string cells = platform::text_to_cells(text);
  if ((opts & FIELD_FILE_NAME) != 0) {
    cells = file_name_layout(std::move(cells));
  }
  auto field_length = static_cast<std::size_t>(std::max(last + 1, 0));
  platform::cut_cells(cells, field_length);
  if ((opts & FIELD_PAD) != 0) {
    cells.resize(field_length, U' ');
  }
  bool chars_only = (opts & FIELD_CHARS_ONLY) != 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int at = column + static_cast<int>(i);
    if (chars_only) {
      put_char(at, row, cells[i]);
    } else {
      put_cell(at, row, cells[i], attr);
    }
  }
  show_unbatched(column, row, static_cast<int>(field_length));
}

void win_field_abs(std::string_view text, int col, int row, int last) {
  win_field(text, col, row, last, FIELD_ABSOLUTE | FIELD_CHARS_ONLY);
}

void win_scroll_up() {
  scroll_interior(1);
}

void win_scroll_down() {
  scroll_interior(-1);
}

}  // namespace winlib
