// The file-list screen: where the list windows, the figures panel, the path row and the key help go in
// each display mode; the page of entries in columns; one entry in each view; the figures.
#pragma once

#include <cstdint>

#include "filelist/file_list.h"

namespace winlib {
struct Window;
}

namespace filelist {

inline constexpr const char* KEY_HELP_TEXT =
    " F1=HELP ESC=Quit              SPACE, SH_F3, Mas^k, Insert, CTRL-^Key,  ALT-^Key\n"
    "^Att ^Cop ^Del ^Ed ^Fed ^Go f^Ind ^Move I^nv c^Om ^Qck ^Ren ^Sel ^Tree ^Unsel ^View ^Word e^Xe";

// A window's place: 1-based column and row of the outer corner, outer size, style bits.
struct WindowPlace {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  std::uint8_t style = 0;
};

// Every window of a file-list screen for a list kind on a screen of `rows` x `cols`.
struct ScreenLayout {
  WindowPlace path_row;
  WindowPlace key_help;
  WindowPlace figures;  // kind 0 and global lists only (width 0 otherwise)
  WindowPlace list;
  WindowPlace second_list;  // kind 3 only (width 0 otherwise)
  int rows_avail = 0;
};
[[nodiscard]] ScreenLayout screen_layout(std::uint16_t kind, bool global, int rows, int cols);

// The column width of a view (VIEW_* bit) for a list kind.
[[nodiscard]] std::int16_t view_col_width(std::uint16_t view, std::uint16_t kind, bool global);

// Sets `rows_avail`, `rows_per_column`, `win_x`, `win_width` of a list from its layout.
void apply_layout(FileList& list, const WindowPlace& place, int rows_avail);

// The column width in use: the view's width, at most the window width - 3.
void limit_col_width(FileList& list);

// Draws one entry at (x, y) of the current window; highlight 1 for the cursor.
void draw_entry(const ListEntry* node, int x, int y, int col_width, std::uint8_t colour, int highlight,
                const FileList& list);

// Draws a page from `first` into the list's window, cells column by column from (x, y); the rest of
// the page is blanked. The whole page is one update batch.
void draw_page(const ListEntry* first, int x, int y, const FileList& list);

// The first shown entry for the list's cursor entry and cell.
[[nodiscard]] ListEntry* first_shown(ListEntry* cursor, const FileList& list);

// Puts the list's cursor cell where the entry at `index` belongs after a re-read.
void place_cursor(FileList& list, std::int32_t index);

// The figures: into the figures panel (kind 0 and global lists) or the list window's last rows.
void draw_figures(const FileList& list, const ListEntry* cursor, winlib::Window* panel);

// The path row: the list's directory, a "\" unless it ends with one, and the mask.
void draw_path_row(winlib::Window* path_row, const FileList& list, const char* mask);

// A global list's bottom rows: a separator and the cursor entry's full path, shortened to 63 characters.
void draw_global_path(const FileList& list, const ListEntry* cursor);

// The key help text in its window.
void draw_key_help(winlib::Window* key_help);

// Brief, full, size, brief: the next view, with the column width of the new view.
void cycle_view(FileList& list);

// Free bytes of the list's drive.
[[nodiscard]] std::uint64_t free_bytes(const FileList& list);

}  // namespace filelist
