// The line editor: one text edited in place inside a field of the current window, and the prompt
// dialogs built on it. Lengths, capacities and cursor indexes count characters, not bytes; the field's
// width and the cursor's place in it count cells (a wide character takes two, a combining mark none).
#pragma once

#include <cstdint>
#include <functional>

#include "winlib/edit_buffer.h"
#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace winlib {

// Options of edit_field (the `mode` argument).
inline constexpr int EDIT_START_MASK = 0x0F;  // bits holding the start position
inline constexpr int EDIT_START_END = 4;      // start position: cursor after the end of the text
inline constexpr int EDIT_START_POS = 5;      // start position: cursor at `pos`; other values: at the start
inline constexpr int EDIT_LINE_MODE = 0x10;   // the text editor's line (padding, callback, more end keys)
inline constexpr int EDIT_END_UP = 0x20;      // Up ends editing
inline constexpr int EDIT_END_TAB = 0x40;     // Tab, Shift-Tab and keys outside the range end editing
inline constexpr int EDIT_END_MOVES = 0x80;   // Up, Down, PgUp, PgDn, Tab, Shift-Tab and such keys end

// Kinds of accepted range.
inline constexpr int ACCEPT_PRINTABLE = 0;  // 0x20 .. 0xFF and characters above U+00FF
inline constexpr int ACCEPT_DIGITS = 1;     // 0x30 .. 0x39
inline constexpr int ACCEPT_ANY = 2;        // 0x00 .. 0xFF and characters above U+00FF

// Editor state, process-wide; it persists between edits.
extern int insert_mode;     // 1 insert, 0 overwrite
extern KeyCode accept_low;  // inclusive range of key codes taken as text
extern KeyCode accept_high;
extern int accept_kind;      // ACCEPT_PRINTABLE, ACCEPT_DIGITS or ACCEPT_ANY
extern int verbatim_toggle;  // state of the Alt-V toggle: 1 means the next Alt-V accepts any key

[[nodiscard]] int insert_get();
void insert_on();   // insert mode and the insert cursor
void insert_off();  // overwrite mode and the normal cursor
void accept_printable();
void accept_digits();
void accept_any();
// True when `key` is typed as text under the current range.
[[nodiscard]] bool key_accepted(KeyCode key);

// What the line editor tells the text editor in line mode. The text editor's view record begins with
// this one, so that its callback can reach the rest.
struct LineEditView {
  const std::uint16_t* mark = nullptr;  // the edited line's mark word: bit 0x02 draws in colour slot 9
  int offset = 0;         // horizontal scroll offset: the text index shown in the field's first cell
  int row = 0;            // decreased by one after each scroll notification
  int shift = 0;          // direction of the last scroll: -1 or +1
  int request = 0;        // 1 cursor report, 0 scroll, 2 a typed character did not fit the line
  int status_column = 0;  // the cursor's text index + 1
};
using LineEditCallback = void (*)(LineEditView* view);

// Edits `buf` in a field at the current window's 1-based interior (`col`, `row`), `width` cells wide,
// holding at most `size` characters (and never more bytes than a fixed array can take). `pos` is the
// cursor index: read for start position 5, always written at the end. `callback` and `view` serve line
// mode only and may be null. Returns the key that ended editing; leaves the cursor hidden.
KeyCode edit_field(int col, int row, EditBuffer buf, int width, int size, int mode, int& pos,
                   LineEditCallback callback = nullptr, LineEditView* view = nullptr);

// Where a prompt's window goes: asked when it opens and again whenever the screen changes its size.
using PromptPlace = std::function<WindowRect()>;

// A place `offset` columns right of and rows below the corner of `win` (of the screen when null), as
// the window is then; `width` wide.
[[nodiscard]] PromptPlace place_below_corner(const Window* win, int offset, int width);

// A one-row prompt line without frame at absolute 1-based (`col`, `row`), `width` wide. With
// `more_keys` Up, Down, PgUp, PgDn, Tab and Shift-Tab end it too. 0 when the window cannot open.
// When the screen changes its size, a line on the bottom row stays on it and one that reaches the
// right edge keeps reaching it; the other form takes its place (the height is always 1) from `place`.
KeyCode edit_line(EditBuffer buf, const char* prompt, int col, int row, int width, int size, bool more_keys);
KeyCode edit_line(EditBuffer buf, const char* prompt, const PromptPlace& place, int size, bool more_keys);
// A framed three-row prompt box; moved left when it would reach the right screen edge. The other form
// takes its corner and width from `place` (the height is always 3).
KeyCode edit_prompt(EditBuffer buf, const char* prompt, int col, int row, int width, int size);
KeyCode edit_prompt(EditBuffer buf, const char* prompt, const PromptPlace& place, int size);
// A framed box with a formatted text and a field at interior (`field_col`, `field_row`).
KeyCode edit_box(EditBuffer buf, int col, int row, int width, int size, int field_col, int field_row,
                 const char* format, ...) __attribute__((format(printf, 8, 9)));

}  // namespace winlib
