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

// The terminal's rows, measured now.
[[nodiscard]] int terminal_rows_available();
// The colours the terminal shows, as terminfo gives them.
[[nodiscard]] int terminal_colours();
void terminal_set_screen_rows(int rows);
void terminal_show(const Cell* buffer, int offset, int count);
void terminal_cursor_set(int row, int column);
void terminal_cursor_shape(CursorShape shape);
void terminal_bell();

}  // namespace platform
