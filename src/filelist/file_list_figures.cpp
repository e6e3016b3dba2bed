// The figures of a file list: in the figures panel beside a single list, or in a list window's last rows.
#include <cstdio>

#include "filelist/file_list_display.h"
#include "winlib/window.h"

namespace filelist {
namespace {

struct Label {
  int row;
  const char* text;
};
constexpr Label PANEL_LABELS[] = {{1, "TOTAL  FILES"},  {4, " TOTAL  SIZE"}, {7, "SELECT FILES"},
                                  {10, "SELECT  SIZE"}, {13, "  FILESIZE"},  {16, "  DISKFREE"}};
constexpr int PANEL_SEPARATORS[] = {3, 6, 9, 12, 15};

long long cursor_size(const ListEntry* cursor) {
  return cursor != nullptr && cursor->info != nullptr ? static_cast<long long>(cursor->info->size) : 0;
}

void draw_panel(const FileList& list, const ListEntry* cursor, winlib::Window* panel) {
  for (const Label& label : PANEL_LABELS) {
    winlib::win_printf(1, label.row, "%s", label.text);
  }
  for (int row : PANEL_SEPARATORS) {
    winlib::win_separator(panel, 1, row);
  }
  winlib::win_printf(1, 2, " %9d", list.count);
  winlib::win_printf(1, 5, " %9lld", static_cast<long long>(list.total_bytes));
  winlib::win_printf(1, 8, " %9d", list.sel_count);
  winlib::win_printf(1, 11, " %9lld", static_cast<long long>(list.sel_bytes));
  winlib::win_printf(1, 14, " %9lld ", cursor_size(cursor));
  winlib::win_printf(1, 17, " %9llu", static_cast<unsigned long long>(free_bytes(list)));
  winlib::win_printf(1, 18, " %-11s", list.label);
}

void draw_in_list(const FileList& list, const ListEntry* cursor, winlib::Window* win) {
  int r = win->height - 4;
  winlib::win_separator(win, 1, r - 1);
  auto total = static_cast<long long>(list.total_bytes);
  auto selected = static_cast<long long>(list.sel_bytes);
  auto free = static_cast<unsigned long long>(free_bytes(list));
  if (list.kind == KIND_TWO_LISTS) {
    winlib::win_printf(1, r, "TOTAL : %9d", list.count);
    winlib::win_printf(20, r, "TSIZE : %9lld", total);
    winlib::win_printf(1, r + 1, "SELECT: %9d", list.sel_count);
    winlib::win_printf(20, r + 1, "S-SIZE: %9lld", selected);
    winlib::win_printf(1, r + 2, "F-SIZE: %9lld", cursor_size(cursor));
    winlib::win_printf(20, r + 2, "FREE  : %9llu", free);
    winlib::win_printf(20, r + 3, "LABEL :%-11s", list.label);
    return;
  }
  winlib::win_printf(1, r, " FILES   :%9d", list.count);
  winlib::win_printf(23, r, "\u2502 T-SIZE  :%9lld", total);
  winlib::win_printf(1, r + 1, " SELECT  :%9d", list.sel_count);
  winlib::win_printf(23, r + 1, "\u2502 S-SIZE  :%9lld", selected);
  winlib::win_printf(1, r + 2, " FILESIZE:%9lld", cursor_size(cursor));
  winlib::win_printf(23, r + 2, "\u2502 FREE    :%9llu", free);
  winlib::win_printf(25, r + 3, "LABEL :%-11s", list.label);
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
