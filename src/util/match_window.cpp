// The match window: the match's line and what follows it, and the keys that decide what comes next.
#include "util/match_window.h"

#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "util/shown_name.h"
#include "util/text_search.h"
#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace util {
namespace {

constexpr const char* KEY_LINE =
    "Abort = ^E^S^C, ^File skip, ^Hexdump, ^Search, ^Invalid, ^Edit\nContinue with any key";

char32_t shown_char(char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) {
    char32_t picture = platform::cp437_to_unicode(static_cast<std::uint8_t>(ch));
    return picture == 0 ? U' ' : picture;
  }
  return ch;
}

}  // namespace

std::vector<std::string> match_rows(std::string_view text, int width, int max_rows, bool binary) {
  std::vector<std::string> rows;
  if (width <= 0 || max_rows <= 0) {
    return rows;
  }
  std::string row;
  int cells = 0;
  auto finish_row = [&] {
    rows.push_back(std::move(row));
    row.clear();
    cells = 0;
    return static_cast<int>(rows.size()) < max_rows;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    platform::Utf8Step step = platform::utf8_decode(text, i);
    i += step.length;
    if (!binary && (step.ch == U'\n' || step.ch == U'\r')) {
      if (step.ch == U'\r' && i < text.size() && text[i] == '\n') {
        ++i;
      }
      if (!finish_row()) {
        return rows;
      }
      continue;
    }
    // Rows are `width` cells: a wide character that would not fit starts the next row, a combining
    // mark stays with the character before it.
    int step_cells = platform::char_cells(step.ch);
    if (cells + step_cells > width && !finish_row()) {
      return rows;
    }
    platform::utf8_append(row, shown_char(step.ch));
    cells += step_cells;
  }
  if (cells > 0) {
    rows.push_back(std::move(row));
  }
  return rows;
}

KeyCode show_match(std::string_view text, std::string_view title, bool binary) {
  winlib::Window* win = nullptr;
  winlib::Window* caller = winlib::current_window;
  winlib::win_list_open(&win, plain_shown_name(title, winlib::screen_cols - 8));
  if (win == nullptr) {
    return platform::KC_ESC;
  }
  // The rows follow the window: drawn again at its new size when the screen changes its size.
  win->redraw = [win, kept = std::string(text), binary] {
    int height = win->height;
    int width = win->width - 2;
    std::vector<std::string> rows = match_rows(kept, width, height - 6, binary);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      winlib::win_field(rows[r], 1, static_cast<int>(r) + 1, width - 1, winlib::FIELD_PAD);
    }
    winlib::win_separator(win, 1, height - 4);
    winlib::win_print(1, height - 3, KEY_LINE, width, winlib::PRINT_PLAIN);
  };
  win->redraw();
  KeyCode key = winlib::getkey();
  winlib::win_list_close(&win);
  winlib::win_select(caller);
  return key;
}

}  // namespace util
