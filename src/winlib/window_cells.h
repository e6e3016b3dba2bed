// Cell helpers shared by the window routines.
#pragma once

#include "winlib/window.h"

namespace winlib {

// Shows `count` cells from (column, row) unless a batch is open; clipped to the screen.
void show_unbatched(int column, int row, int count);

// Writes a cell inside the screen (nothing outside); returns whether it was written.
bool put_cell(int column, int row, char32_t ch, std::uint8_t attr);
bool put_char(int column, int row, char32_t ch);

}  // namespace winlib
