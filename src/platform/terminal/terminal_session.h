// The terminal backend of the video service: descriptors, modes, signals and the screen renderer.
#pragma once

#include "platform/system/result.h"
#include "platform/terminal/video.h"

namespace platform {

// Takes the terminal: raw input (signals kept, Ctrl-C and Ctrl-Z as plain bytes), the alternate screen,
// and handlers that repaint on resize and restore the terminal on every way out. `own_fds`: the session
// closes the descriptors when it ends.
[[nodiscard]] Result terminal_start(int input_fd, int output_fd, bool own_fds);
void terminal_stop();

// The terminal's size, measured now (80 x 25 without a terminal).
[[nodiscard]] TerminalSize terminal_size();
// True once after each change of the terminal's size.
[[nodiscard]] bool terminal_size_changed();
// The least terminal the program follows; a smaller one shows the size message at once.
void terminal_set_minimum(int columns, int rows);
// The colours the terminal shows, as terminfo gives them.
[[nodiscard]] int terminal_colours();
// The program's screen size; the terminal shows nothing new until the next show or repaint.
void terminal_set_screen_size(int rows, int columns);
void terminal_show(const Cell* buffer, int offset, int count);
// Clears the terminal and shows the whole screen from `buffer`.
void terminal_repaint(const Cell* buffer);
void terminal_cursor_set(int row, int column);
void terminal_cursor_shape(CursorShape shape);
void terminal_bell();

}  // namespace platform
