// Message, question and status boxes: the standard ways to tell the user something and to ask a
// yes/no question. Every routine takes a printf format; a "\n" starts a new line in the box and a "^"
// before a letter marks a hot key, as everywhere.
#pragma once

#include <string_view>

#include "platform/keys/key_codes.h"
#include "winlib/window.h"

namespace winlib {

using platform::KeyCode;

// Where a box goes and how large it is (1-based absolute corner, outer size).
struct BoxGeometry {
  int col;
  int row;
  int width;
  int height;
};

// The geometry of a box for `text`: `extra_rows` is 4 for the message and yes/no boxes, 3 for the
// status window. Sits from row 15 down on a screen with room for it, else centred.
[[nodiscard]] BoxGeometry box_geometry(std::string_view text, int extra_rows);

// Shows the text with "Press any key !" and returns the key that closed the box; 0 when the text
// buffer cannot be allocated.
KeyCode msg_box(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Asks a question with the buttons No and Yes (Yes preselected when `default_yes` is 1). 'Y', 'N', or
// 0 for Esc (whatever was preselected). Only 'Y' is consent, and only 'N' is a refusal: where No still
// does something, Esc does nothing.
int ask_yes_no(int default_yes, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Opens a status window with the text into *handle; it stays open until msg_close. Returns 0; the
// handle is left untouched when the text buffer cannot be allocated.
int msg_open(Window** handle, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Closes a status window; null is ignored.
void msg_close(Window* win);

// Shows the text (at most 99 bytes) in a status window for 320 ms.
void msg_flash(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where msg_bottom puts its line.
inline constexpr int BOTTOM_OF_WINDOW = 0;  // the current window's bottom row, at its right edge
inline constexpr int BOTTOM_OF_SCREEN = 1;  // the last screen row, at the right screen edge

// Shows a one-line prompt right-aligned on a bottom edge, reads one key, and returns it (0 when the
// text buffer cannot be allocated).
KeyCode msg_bottom(int where, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Writes formatted text at the current window's text cursor, wrapping at the window's edge.
void win_printf_here(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace winlib
