// Characters in the cells of the video buffer and what the display shows for them. A cell holds one
// character, the first half of a character two terminal cells wide (the next cell then holds
// kWideTail), or a character joined with the combining marks that follow it (a cluster, kept in a
// table and named by a number beyond the code points). Control codes and raw bytes show as their code
// page 437 glyphs; zero-width and unprintable characters and a combining mark with no cell before it
// show a one-cell stand-in. Lengths the system counts stay counts of characters; widths on screen are
// counted in cells (text_width).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal/video.h"

namespace platform {

inline constexpr char32_t kWidthStandIn = U'?';
// The second cell of a wide character.
inline constexpr char32_t kWideTail = 0x110100;
// What stands in one cell where a wide character would be cut in half.
inline constexpr char32_t kWideFiller = U' ';
// Cell values from here on name clusters (a character and its combining marks).
inline constexpr char32_t kClusterBase = 0x120000;

// Chooses a UTF-8 character type for the process when the current one is not (once).
void ensure_utf8_ctype();

// The display form of a single character (a cell that is neither a tail nor a cluster): code page 437
// glyphs for control codes and raw bytes, a space for 0, the stand-in for what has no width of 1 or 2.
[[nodiscard]] char32_t display_char(char32_t ch);

// The cells `ch` takes when written: 0 for a combining mark (it joins the cell before), 2 for a wide
// character, 1 for everything else (stand-ins included). A cluster counts as its first character.
[[nodiscard]] int char_cells(char32_t ch);
// True when the cell value is a wide character (or a cluster whose first character is wide).
[[nodiscard]] bool is_wide(char32_t cell);

// The cell value of `cell` with `mark` joined to it; `cell` itself when the cluster table is full or
// `cell` is a tail or empty.
[[nodiscard]] char32_t join_mark(char32_t cell, char32_t mark);

// The cell values of a text: a wide character becomes itself and a tail, a combining mark joins the
// cell before it (one at the start stays, to show its stand-in).
[[nodiscard]] std::u32string text_to_cells(std::u32string_view text);
[[nodiscard]] std::u32string text_to_cells(std::string_view utf8);
// Keeps the first `count` cells; a wide character that would lose its tail becomes a filler.
void cut_cells(std::u32string& cells, std::size_t count);

// The width of a text on screen, in cells.
[[nodiscard]] int text_width(std::u32string_view text);
[[nodiscard]] int text_width(std::string_view utf8);
// The most characters from `from` on whose width fits in `cells` cells (combining marks after the
// last one included).
[[nodiscard]] std::size_t chars_in_cells(std::u32string_view text, std::size_t from, int cells);

// Appends the characters a cell holds as they are (a cluster's character and marks, nothing for a
// tail): what a screen dump writes.
void append_cell_chars(std::string& out, char32_t cell);
// Appends what the display writes for `count` cells: a wide character whose tail follows once, a tail
// or wide character without its other half as a filler, everything else in its display form.
void append_cells_display(std::string& out, const Cell* cells, int count);

}  // namespace platform
