// The figures of a file list: in the figures panel beside a single list, or in a list window's last rows.
// Every figure is written as a whole field: its label, the number right-aligned in nine cells (shortened
// with a unit when wider) and blanks up to the next field, so nothing of an earlier figure stays.
#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "filelist/figure_text.h"
#include "filelist/file_list_display.h"
#include "winlib/window.h"

namespace filelist {
namespace {

constexpr int kDigits = 9;           // cells of a figure
constexpr int kLabelCells = 7 + 11;  // "LABEL :" and the volume label

struct Label {
  int row;
  const char* text;
};
constexpr Label PANEL_LABELS[] = {{1, "TOTAL  FILES"},  {4, " TOTAL  SIZE"}, {7, "SELECT FILES"},
                                  {10, "SELECT  SIZE"}, {13, "  FILESIZE"},  {16, "  DISKFREE"}};
constexpr int PANEL_SEPARATORS[] = {3, 6, 9, 12, 15};

std::int64_t cursor_size(const ListEntry* cursor) {
  return cursor != nullptr && cursor->info != nullptr ? cursor->info->size : 0;
}

std::int64_t free_figure(const FileList& list) {
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(free_bytes(list), std::numeric_limits<std::int64_t>::max()));
}

// Writes `text` into the `cells` cells from (col, row) of the current window, blanks after it.
void put(int col, int row, int cells, const std::string& text) {
  if (cells > 0) {
    winlib::win_field(text, col, row, cells - 1, winlib::FIELD_PAD);
  }
}

// The interior columns of the current window from `col` to its right frame.
int cells_from(const winlib::Window* win, int col) {
  return win->width - 1 - col;
}

void draw_panel(const FileList& list, const ListEntry* cursor, winlib::Window* panel) {
  for (const Label& label : PANEL_LABELS) {
    winlib::win_printf(1, label.row, "%s", label.text);
  }
  for (int row : PANEL_SEPARATORS) {
    winlib::win_separator(panel, 1, row);
  }
  struct Figure {
    int row;
    std::int64_t value;
  };
  const Figure figures[] = {{2, list.count},      {5, list.total_bytes},     {8, list.sel_count},
                            {11, list.sel_bytes}, {14, cursor_size(cursor)}, {17, free_figure(list)}};
  int cells = cells_from(panel, 1);
  for (const Figure& figure : figures) {
    put(1, figure.row, cells, " " + figure_text(figure.value, kDigits));
  }
  put(1, 18, cells, std::string(" ") + list.label);
}

// One figure of a list window: the label, then the number.
struct ListFigure {
  int col;
  int row;
  const char* label;
  std::int64_t value;
};

void draw_in_list(const FileList& list, const ListEntry* cursor, winlib::Window* win) {
  int r = win->height - 4;
  winlib::win_separator(win, 1, r - 1);
  bool two_lists = list.kind == KIND_TWO_LISTS;
  // The left figures run up to the right ones; the right ones and the label to the frame.
  int right_col = two_lists ? 20 : 23;
  int label_col = two_lists ? 20 : 25;
  const ListFigure two[] = {
      {1, r, "TOTAL : ", list.count},
      {20, r, "TSIZE : ", list.total_bytes},
      {1, r + 1, "SELECT: ", list.sel_count},
      {20, r + 1, "S-SIZE: ", list.sel_bytes},
      {1, r + 2, "F-SIZE: ", cursor_size(cursor)},
      {20, r + 2, "FREE  : ", free_figure(list)},
  };
  const ListFigure beside[] = {
      {1, r, " FILES   :", list.count},
      {23, r, "\u2502 T-SIZE  :", list.total_bytes},
      {1, r + 1, " SELECT  :", list.sel_count},
      {23, r + 1, "\u2502 S-SIZE  :", list.sel_bytes},
      {1, r + 2, " FILESIZE:", cursor_size(cursor)},
      {23, r + 2, "\u2502 FREE    :", free_figure(list)},
  };
  for (const ListFigure& figure :
       two_lists ? std::span<const ListFigure>(two) : std::span<const ListFigure>(beside)) {
    int cells = figure.col == 1 ? right_col - 1 : cells_from(win, figure.col);
    put(figure.col, figure.row, cells, figure.label + figure_text(figure.value, kDigits));
  }
  // The label stands in the bottom frame line: exactly its eleven cells, the frame around it kept.
  put(label_col, r + 3, kLabelCells, std::string("LABEL :") + list.label);
}

}  // namespace

void draw_figures(const FileList& list, const ListEntry* cursor, winlib::Window* panel) {
  winlib::Window* target = panel != nullptr ? panel : list.window;
  if (target == nullptr) {
    return;
  }
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = target;
  if (panel != nullptr) {
    draw_panel(list, cursor, panel);
  } else {
    draw_in_list(list, cursor, target);
  }
  winlib::current_window = caller;
}

}  // namespace filelist
