// The terminal as the keyboard layer needs it: its input descriptor, raw output, and leaving and
// re-entering full-screen mode around child programs. All output goes through one lock.
#pragma once

#include <string_view>

namespace platform {

// The terminal's input descriptor, or -1 when no terminal backend runs.
[[nodiscard]] int terminal_input_fd();

// Writes bytes to the terminal as they are (mode sequences), serialised with the screen output.
void terminal_write_raw(std::string_view bytes);

// Waits for one byte of terminal input; -1 when there is no terminal or it has gone.
[[nodiscard]] int terminal_read_byte();

// Leaves full-screen mode and gives the terminal its normal modes back (before a child program).
void terminal_suspend();
// Takes the terminal again and repaints the whole screen.
void terminal_resume();

}  // namespace platform
