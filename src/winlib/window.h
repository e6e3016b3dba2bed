// Windows: the window record and stack, frames, titles, shadows, and the text, field and fill writers.
// Output goes to the current window at 1-based interior coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "winlib/screen.h"

namespace winlib {

// Frame characters by position: 0 top-left, 1 top-right, 2 top line, 3 bottom-left, 4 bottom-right,
// 5 bottom line, 6 side, 7 separator left end, 8 separator right end, 9 block-frame separator line.
using FrameSet = std::array<char32_t, 10>;

// Style bits of a window.
inline constexpr std::uint8_t WIN_DOUBLE = 0x01;       // double-line frame
inline constexpr std::uint8_t WIN_SINGLE = 0x02;       // single-line frame
inline constexpr std::uint8_t WIN_BLOCK = 0x04;        // block frame
inline constexpr std::uint8_t WIN_SHADOW = 0x08;       // shadow right and below
inline constexpr std::uint8_t WIN_CLEAR = 0x10;        // interior cleared with spaces when first drawn
inline constexpr std::uint8_t WIN_FILL = 0x20;         // interior filled with fill_char when first drawn
inline constexpr std::uint8_t WIN_KEEP_CURSOR = 0x40;  // no move of the text cursor to (1, 1) on opening
inline constexpr std::uint8_t WIN_CLEAR_TOO = 0x80;    // a clear request like WIN_CLEAR
inline constexpr std::uint8_t WIN_FRAMES = WIN_DOUBLE | WIN_SINGLE | WIN_BLOCK;

// Options of win_field.
inline constexpr int FIELD_PAD = 0x01;         // pad with spaces to the field end
inline constexpr int FIELD_ABSOLUTE = 0x02;    // absolute position (1-based column, 0-based row)
inline constexpr int FIELD_CHARS_ONLY = 0x04;  // leave the attribute bytes as they are
inline constexpr int FIELD_FRAME_ATTR = 0x08;  // the window's frame attribute
inline constexpr int FIELD_FILE_NAME = 0x10;   // extension always in the tenth cell

// Modes of win_print.
inline constexpr int PRINT_PLAIN = 0;
inline constexpr int PRINT_PAD = 1;
inline constexpr int PRINT_NO_WRAP = 0x20;

// A window's place: 1-based column and row of the outer corner, and the outer size.
struct WindowRect {
  int col = 1;
  int row = 1;
  int width = 1;
  int height = 1;
};

// A drawing made over the screen without a window of its own (a passive menu bar), keyed by what it
// draws, so that it can be made again after a change of the screen's size.
using Painting = std::pair<const void*, std::function<void()>>;

struct Window {
  int x;  // outer top-left corner, 0-based absolute
  int y;
  int cur_col;  // text cursor from the outer edge (first interior cell: 1 framed, 0 unframed)
  int cur_row;
  int width;  // outer size, frame included, shadow not
  int height;
  std::uint8_t attr;
  std::uint8_t frame_attr;
  const FrameSet* frame_set;
  std::uint8_t flags;
  Cell* saved;  // (height + 1) x (width + 1) cells: what the window covers, or its image while hidden
  std::uint8_t is_open;
  Window* prev;
  std::string title;  // empty: no title
  int help_topic;
  // Following a change of the screen's size (screen_resize.cpp). `place` gives the window's new place
  // (empty: the same size and corner, moved into the screen); `redraw` draws its content again after
  // the frame (empty: the content moves along, cut or widened at its right and bottom edges).
  std::function<WindowRect()> place{};
  std::function<void()> redraw{};
  std::vector<Painting> paintings{};  // made after this window, in this order
  Window* below = nullptr;            // the open windows in the order of opening (shown on the screen)
  Window* above = nullptr;
};

extern Window* current_window;
extern Window* last_window;
extern bool print_no_wrap;

extern FrameSet frame_double;
extern FrameSet frame_single;
extern FrameSet frame_block;
inline constexpr FrameSet kFrameAscii = {U'+', U'+', U'-', U'+', U'+', U'-', U'|', U'|', U'|', U'-'};

[[nodiscard]] bool win_framed(const Window* win);

// The window opened last of those shown on the screen (hidden and closed ones excepted); the rest
// follow through `below`.
[[nodiscard]] Window* win_top();
// Makes `painting` again after `win` whenever the screen's size changes (one per key; a new one with
// the same key replaces the old).
void win_add_painting(Window* win, const void* key, std::function<void()> painting);

// Opens a window (a new one when *handle is null, else shows the hidden one again). `col`, `row`:
// 1-based outer corner. Returns 0, or -1 when memory runs out.
int win_open(Window** handle, int col, int row, int width, int height, std::uint8_t attr,
             std::uint8_t frame_attr, std::uint8_t flags, std::string_view title);
void win_hide(Window* win);
void win_close(Window* win);
void win_discard(Window* win);
void win_select(Window* win);
void win_gotoxy(int col, int row);
void win_show(const Window* win);
void win_fill(Window* win, char32_t ch);
void win_clear();
void win_scroll_up();
void win_scroll_down();

// Frames.
void frames_init(int ascii);
void frames_reset();  // back to the box-drawing sets and a fresh frames_init (a new run, tests)
void win_frame(Window* win);
void win_shadow(Window* win);
void win_set_frame(Window* win, std::uint8_t style);
void win_separator(Window* win, int col, int row);

// Text.
void win_putc(char32_t ch);
void win_print(int col, int row, std::string_view text, int maxlen, int mode);
void win_printf(int col, int row, const char* format, ...) __attribute__((format(printf, 3, 4)));
void win_field(std::string_view text, int col, int row, int last, int opts);
void win_field_abs(std::string_view text, int col, int row, int last);

// Preset windows.
void win_background(Window** handle);
void win_shell_open(Window** handle);
void win_shell_close(Window** handle);
void win_work_open(Window** handle);
void win_work_close(Window** handle);
void win_list_open(Window** handle, std::string_view title);
void win_list_close(Window** handle);

}  // namespace winlib
