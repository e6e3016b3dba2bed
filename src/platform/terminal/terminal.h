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

// The terminal's output descriptor (a console child program writes there), or -1 without a terminal.
[[nodiscard]] int terminal_output_fd();

// Leaves full-screen mode and gives the terminal its normal modes back (before a child program).
void terminal_suspend();
// Gives the terminal its normal modes for a child program but keeps the program's screen: the
// alternate screen stays and the cursor stays where the program put it. Screen output goes on.
void terminal_lend();
// Takes the terminal again after either of the two above: what was typed meanwhile is dropped, the
// full-screen modes come back and the whole screen is repainted.
void terminal_resume();

// Clears the terminal while full-screen mode is left (the "cls" before a console run).
void terminal_clear_console();
// While full-screen mode is left: writes `prompt` on a new line below what a child program wrote and
// waits for one key (all bytes of it), in raw modes that are put back afterwards. False when there is
// no terminal or full-screen mode is not left.
bool terminal_console_prompt(std::string_view prompt);

}  // namespace platform
