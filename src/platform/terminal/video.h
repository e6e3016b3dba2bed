// The video service: the logical video buffer, its transfer to the display, the cursor, the display
// mode and the bell. Two backends: the terminal and a headless one for tests (see headless_video.h).
#pragma once

#include <cstdint>

#include "platform/system/result.h"

namespace platform {

// One cell of the video buffer: a Unicode character and a PC text attribute (foreground in the low
// nibble, background in the high nibble). A character two cells wide is followed by a tail cell, and a
// character with combining marks is held as one cluster value (see cell_display.h).
struct Cell {
  char32_t ch = U' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The classic screen, and the least the program works in.
inline constexpr int kVideoMinColumns = 80;
inline constexpr int kVideoMinRows = 25;
// The largest screen: the buffer's capacity. A larger terminal shows a screen of this size in its corner.
inline constexpr int kVideoMaxColumns = 512;
inline constexpr int kVideoMaxRows = 256;
inline constexpr int kVideoCells = kVideoMaxColumns * kVideoMaxRows;

enum class CursorShape : std::uint8_t {
  normal,  // an underline
  insert,  // a block
  hidden,
};

// The screen the program draws: `columns` x `rows` cells, row after row in the buffer.
struct VideoMode {
  int rows;
  int columns;
  int vertical_resolution;  // 400 when the display has room for 50 rows, else 350
};

// The terminal's own size, measured now.
struct TerminalSize {
  int columns;
  int rows;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

enum class VideoBackend : std::uint8_t { headless, terminal };

// Starts the terminal backend on the controlling terminal. Fails when there is no terminal.
[[nodiscard]] Result video_open_terminal();
// Starts the terminal backend on given descriptors (benchmarks drive a pseudo-terminal this way).
[[nodiscard]] Result video_open_terminal_on(int input_fd, int output_fd);
// Ends the terminal backend (restores the terminal) and goes back to the headless one.
void video_close();
[[nodiscard]] VideoBackend video_backend();

// The logical video buffer: room for kVideoCells cells, of which the mode's rows x columns are the
// screen (the cell at column c, row r is at r * columns + c); its address never changes.
[[nodiscard]] Cell* video_buffer();

// Transfers `count` cells from cell `offset` of the buffer to the display.
void video_show(int offset, int count);
// Clears the display and shows the whole screen again: one full redraw.
void video_repaint();

[[nodiscard]] VideoMode video_mode_get();
// The number of colours the display shows (the terminal's; 16 headless unless a test sets another).
[[nodiscard]] int video_colours();
// Switches the screen to `columns` x `rows`; fails when the display cannot give them (80 x 25 always
// works). The display shows nothing new until the next transfer or repaint.
[[nodiscard]] Result video_mode_set(int columns, int rows);

[[nodiscard]] TerminalSize video_terminal_size();
// True once after each change of the terminal's size (SIGWINCH, or a test's headless_resize).
[[nodiscard]] bool video_size_changed();
// The least terminal the program follows: a smaller one shows a line saying what is needed.
void video_set_minimum(int columns, int rows);

void video_cursor_set(int row, int column);
void video_cursor_get(int& row, int& column);
void video_cursor_shape(CursorShape shape);
[[nodiscard]] CursorShape video_cursor_shape_get();

// Rings the bell, at most once per 100 ms.
void video_beep();

}  // namespace platform
