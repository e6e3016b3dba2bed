// The headless video backend (tests): the display is a buffer in memory that tests read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/video.h"

namespace platform {

// Resets the video service to the headless backend: blank buffer and display, an 80 x 25 mode,
// counters at 0, a terminal of `terminal_columns` x `terminal_rows` for mode changes.
void headless_reset(int terminal_rows = 25, int terminal_columns = 80);
// The terminal changes its size, as a SIGWINCH reports it: video_size_changed() answers true once
// (unless the size stays the same).
void headless_resize(int columns, int rows);
// The colours the headless display reports from now on (headless_reset sets 16).
void headless_set_colours(int colours);

// The cell the display shows (what was last transferred), at 0-based column and row of the screen.
[[nodiscard]] Cell headless_cell(int column, int row);
[[nodiscard]] std::uint8_t headless_attr(int column, int row);
// The UTF-8 text the display shows in `width` cells from (column, row), as a terminal would draw it.
[[nodiscard]] std::string headless_text(int column, int row, int width);
// A whole row of the screen.
[[nodiscard]] std::string headless_row_text(int row);
// The rows of a rectangle as UTF-8 texts.
[[nodiscard]] std::vector<std::string> headless_rect_text(int column, int row, int width, int height);

// How many transfers (video_show calls) and bells reached the display since the last reset.
[[nodiscard]] int headless_show_count();
[[nodiscard]] int headless_beep_count();

}  // namespace platform
