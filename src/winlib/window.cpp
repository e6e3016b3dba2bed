// The window stack: open, hide, close, discard, select, and the background save-and-swap.
#include "winlib/window.h"

#include <algorithm>
#include <new>
#include <utility>

#include "winlib/memory.h"
#include "winlib/window_cells.h"

namespace winlib {

// Keeps windows as overlays on one shared screen of cells. Opening a new window copies the cells
// it covers into `saved` before drawing; hiding swaps the two, so that `saved` then holds the
// window's image, and opening it again swaps them back. Two orders exist side by side: `below` and
// `above` link the shown windows under top_window, while `prev` names the window that was current
// at opening and becomes current again on hiding, closing or discarding. Opening and hiding change
// the cells inside a batch and show the area once at its end.
Window* current_window = nullptr;
Window* last_window = nullptr;
bool print_no_wrap = false;

namespace {

Window* top_window = nullptr;

void link_on_top(Window* win) {
  win->below = top_window;
  win->above = nullptr;
  if (top_window != nullptr) {
    top_window->above = win;
  }
  top_window = win;
}

void unlink(Window* win) {
  if (win->above != nullptr) {
    win->above->below = win->below;
  } else if (top_window == win) {
    // A hidden window is not on top and has no neighbours, so unlinking it a second time changes
    // nothing; win_close relies on this, since both win_hide and release unlink.
    top_window = win->below;
  }
  if (win->below != nullptr) {
    win->below->above = win->above;
  }
  win->above = nullptr;
  win->below = nullptr;
}

bool linked(const Window* win) {
  // Among linked windows only the top one has no `above`, so these two tests find them all;
  // `below` would not do, as it is null for the bottom window too.
  return win == top_window || win->above != nullptr;
}

}  // namespace

Extent saved_extent(const Window* win) {
  bool wide = (win->flags & (WIN_FRAMES | WIN_SHADOW)) != 0;
  return wide ? Extent{win->height + 1, win->width + 1} : Extent{win->height, win->width};
}

void transfer_background(Window* win, Transfer how) {
  Extent extent = saved_extent(win);
  // Rows in `saved` are width + 1 cells apart even when the extent is narrower, so a cell's index
  // does not depend on the window's style.
  int stride = win->width + 1;
  for (int i = 0; i < extent.rows; ++i) {
    for (int j = 0; j < extent.columns; ++j) {
      Cell* cell = lvb_cell(win->x + j, win->y + i);
      if (cell == nullptr) {
        continue;
      }
      Cell& kept = win->saved[i * stride + j];
      if (how == Transfer::save) {
        kept = *cell;
      } else {
        std::swap(kept, *cell);
      }
    }
  }
}

namespace {

void relink_to_previous(Window* win) {
  current_window = win->prev;
  last_window = current_window;
}

void cursor_to_current() {
  if (Window* win = current_window) {
    // Stored positions count from the outer edge, and win_gotoxy takes 1 off for an unframed
    // window; adding it first brings the cursor back to the same cell.
    int adjust = win_framed(win) ? 0 : 1;
    win_gotoxy(win->cur_col + adjust, win->cur_row + adjust);
  }
}

void release(Window* win) {
  unlink(win);
  win->is_open = 0;
  mem_free(win->saved);
  // The record was built by placement new in memory from mem_alloc, so its destructor is called by
  // hand before the memory is returned; `delete` would not match.
  win->~Window();
  mem_free(win);
}

Window* create(int width, int height) {
  void* memory = mem_alloc(sizeof(Window), "W_MAIN", 627);
  if (memory == nullptr) {
    return nullptr;
  }
  // One row and column more than the window, enough for the largest saved_extent: a 10 by 3 window
  // gets 4 * 11 = 44 cells.
  auto cells = static_cast<std::size_t>(height + 1) * static_cast<std::size_t>(width + 1);
  auto* saved = static_cast<Cell*>(mem_alloc(cells * sizeof(Cell), "W_MAIN", 630));
  if (saved == nullptr) {
    mem_free(memory);
    return nullptr;
  }
  return new (memory) Window{0, 0, 0, 0, width, height, 0, 0, &frame_double, 0, saved, 1, nullptr, {}, 0};
}

}  // namespace

void win_draw_new(Window* win, char32_t fill) {
  // Must come before any drawing, or the window's own cells would be kept as its background.
  transfer_background(win, Transfer::save);
  if ((win->flags & 0xF0) != 0) {
    win_fill(win, fill);
  }
  if (win_framed(win)) {
    win_frame(win);
  }
  if ((win->flags & WIN_SHADOW) != 0) {
    win_shadow(win);
  }
}

namespace {

void show_area(const Window* win) {
  // Shows the window only when scr_batch_end reports that no batch is left; inside a caller's
  // batch the showing is left to that batch.
  if (scr_batch_end(kBatchNone) == kBatchNone) {
    win_show(win);
  }
}

}  // namespace

bool win_framed(const Window* win) {
  return (win->flags & WIN_FRAMES) != 0;
}

Window* win_top() {
  return top_window;
}

void win_add_painting(Window* win, const void* key, std::function<void()> painting) {
  if (win == nullptr) {
    return;
  }
  for (Painting& existing : win->paintings) {
    if (existing.first == key) {
      // Replaced where it stands, so the painting keeps its turn among the others.
      existing.second = std::move(painting);
      return;
    }
  }
  win->paintings.emplace_back(key, std::move(painting));
}

int win_open(Window** handle, int col, int row, int width, int height, std::uint8_t attr,
             std::uint8_t frame_attr, std::uint8_t flags, std::string_view title) {
  if (col + width > screen_cols + 1) {
    width = screen_cols - col;
  }
  if (row + height > screen_rows + 1) {
    height = screen_rows - row;
  }
  width = std::max(width, 1);
  height = std::max(height, 1);
  bool is_new = *handle == nullptr;
  if (is_new) {
    *handle = create(width, height);
    if (*handle == nullptr) {
      return -1;
    }
  }
  // A window opened again keeps the size it was created with, for which `saved` was allocated; the
  // width and height worked out above serve only create.
  Window* win = *handle;
  if (linked(win)) {
    unlink(win);  // shown already: it moves to the top
  }
  link_on_top(win);
  win->flags = flags;
  // Read before current_window is replaced below; hiding or closing goes back through this link.
  win->prev = current_window;
  if (current_window != nullptr) {
    win->help_topic = current_window->help_topic;
  }
  current_window = win;
  last_window = win;
  win->x = col - 1;
  win->y = row - 1;
  win->attr = attr;
  win->frame_attr = frame_attr;
  win->title = std::string(title);
  scr_batch_begin(kBatchLibrary);
  if (is_new) {
    win_draw_new(win, (flags & WIN_FILL) != 0 ? fill_char : U' ');
  } else {
    // `saved` holds the image of a hidden window: the swap draws it and keeps what it now covers,
    // with no new fill or frame.
    transfer_background(win, Transfer::swap);
  }
  show_area(win);
  if ((flags & WIN_KEEP_CURSOR) == 0) {
    win_gotoxy(1, 1);
  }
  return 0;
}

void win_hide(Window* win) {
  win = win != nullptr ? win : current_window;
  if (win == nullptr) {
    return;
  }
  scr_batch_begin(kBatchLibrary);
  transfer_background(win, Transfer::swap);
  show_area(win);
  unlink(win);
  relink_to_previous(win);
  cursor_to_current();
}

void win_close(Window* win) {
  win = win != nullptr ? win : current_window;
  if (win == nullptr) {
    return;
  }
  // Restores the background from `saved`, so it has to run before release frees that buffer. The
  // caller's own pointer is not cleared; win_open needs it null to create a new window.
  win_hide(win);
  release(win);
}

void win_discard(Window* win) {
  win = win != nullptr ? win : current_window;
  if (win == nullptr) {
    return;
  }
  // Reads win->prev, hence before release. The screen is left as it is, unlike in win_close.
  relink_to_previous(win);
  release(win);
}

void win_select(Window* win) {
  if (win == nullptr) {
    return;
  }
  // Changes only where output and the cursor go: the window is neither redrawn nor moved in the
  // stack.
  current_window = win;
  last_window = win;
  cursor_to_current();
}

void win_gotoxy(int col, int row) {
  Window* win = current_window;
  if (win == nullptr) {
    return;
  }
  bool framed = win_framed(win);
  if (!framed) {
    --col;
    --row;
  }
  if (col >= win->width) {
    // Falls back to the last interior cell: with width 10, column 12 becomes 8 in a framed window
    // and 9, counted from 0, in an unframed one.
    col = win->width - (framed ? 2 : 1);
  }
  if (row >= win->height) {
    row = win->height - (framed ? 2 : 1);
  }
  col = col < 0 ? 1 : col;
  row = row < 0 ? 1 : row;
  win->cur_col = col;
  win->cur_row = row;
  cursor_set(win->x + col, win->y + row);
}

void win_show(const Window* win) {
  if (win == nullptr) {
    return;
  }
  int first_row = std::max(win->y, 0);
  // Goes one row past the window, as last_column goes one column past it, to take in a shadow.
  int last_row = std::min(win->y + win->height, screen_rows - 1);
  int first_column = std::max(win->x, 0);
  int last_column = std::min(win->x + win->width, screen_cols - 1);
  if (first_row > last_row || first_column > last_column) {
    return;
  }
  // One transfer for the whole rectangle: the display writes only the cells that changed.
  int count = (last_row - first_row) * screen_cols + last_column - first_column + 1;
  // The run passes over line ends: on 80 columns, rows 2 to 4 and columns 10 to 19 give 2 * 80 + 9
  // + 1 = 170 cells.
  scr_show(first_column, first_row, count);
}

void win_fill(Window* win, char32_t ch) {
  win = win != nullptr ? win : current_window;
  if (win == nullptr) {
    return;
  }
  int inset = win_framed(win) ? 1 : 0;
  int columns = win->width - 2 * inset;
  for (int row = inset; row < win->height - inset; ++row) {
    for (int column = 0; column < columns; ++column) {
      put_cell(win->x + inset + column, win->y + row, ch, win->attr);
    }
    show_unbatched(win->x + inset, win->y + row, columns);
  }
}

void win_clear() {
  win_fill(current_window, U' ');
}

void show_unbatched(int column, int row, int count) {
  if (scr_batch_level() != kBatchNone || row < 0 || row >= screen_rows) {
    return;
  }
  int first = std::max(column, 0);
  // The end is taken from the unclipped column, so 5 cells from column -2 show only columns 0 to
  // 2.
  int last = std::min(column + count, screen_cols);
  if (first < last) {
    scr_show(first, row, last - first);
  }
}

bool put_cell(int column, int row, char32_t ch, std::uint8_t attr) {
  Cell* cell = lvb_cell(column, row);
  if (cell != nullptr) {
    *cell = Cell{ch, attr};
  }
  return cell != nullptr;
}

bool put_char(int column, int row, char32_t ch) {
  Cell* cell = lvb_cell(column, row);
  if (cell != nullptr) {
    // The attribute already in the cell stays, unlike in put_cell.
    cell->ch = ch;
  }
  return cell != nullptr;
}

}  // namespace winlib
