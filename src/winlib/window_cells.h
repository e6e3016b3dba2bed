// Cell helpers shared by the window routines.
#pragma once

#include "winlib/window.h"

namespace winlib {

// Shows `count` cells from (column, row) unless a batch is open; clipped to the screen.
void show_unbatched(int column, int row, int count);

// Writes a cell inside the screen (nothing outside); returns whether it was written.
bool put_cell(int column, int row, char32_t ch, std::uint8_t attr);
bool put_char(int column, int row, char32_t ch);

// Rows and columns that the background save covers: the shadow's too when framed or shadowed.
struct Extent {
  int rows;
  int columns;
};
[[nodiscard]] Extent saved_extent(const Window* win);

// Exchanges the screen under the window with `saved` (or copies one way), row by row, clipped.
enum class Transfer { save, swap };
void transfer_background(Window* win, Transfer how);

// Draws a new window: saves what it covers, clears or fills it as its style says, frame and shadow.
void win_draw_new(Window* win, char32_t fill);

}  // namespace winlib
