// A new screen size: the size for a terminal, the lifting of the open windows off the old screen and
// their laying out on the new one, and the whole-screen copies that follow the size.
#include "winlib/screen_resize.h"

#include <algorithm>
#include <vector>

#include "winlib/memory.h"
#include "winlib/window.h"
#include "winlib/window_cells.h"

namespace winlib {
namespace {

using platform::kVideoMaxColumns;
using platform::kVideoMaxRows;
using platform::kVideoMinColumns;
using platform::kVideoMinRows;

constexpr int kFullRowsNeeded = 50;  // a terminal of this many rows gives "/Z" above 25 its 50 rows
constexpr int kFewerRows = 43;

int rows_asked = 0;
int resize_count = 0;
std::vector<ResizeListener> listeners;

// A copy of the whole screen and the count of size changes when it was made.
struct KeptScreen {
  Cell* cells;
  int resize_count;
};
std::vector<KeptScreen> kept_screens;

// An open window lifted off the old screen: where it was and its cells (frame included, no shadow).
struct Lifted {
  Window* win;
  int x;
  int y;
  int width;
  int height;
  std::vector<Cell> image;
};

int asked_rows_for(platform::TerminalSize terminal) {
  return terminal.rows >= kFullRowsNeeded ? kFullRowsNeeded : kFewerRows;
}

// Lifts the windows off, top first, so that what lies under each is on the screen before the next.
std::vector<Lifted> lift_windows() {
  std::vector<Lifted> lifted;
  for (Window* win = win_top(); win != nullptr; win = win->below) {
    Lifted layer{win, win->x, win->y, win->width, win->height, {}};
    layer.image.resize(static_cast<std::size_t>(win->width) * static_cast<std::size_t>(win->height));
    for (int row = 0; row < win->height; ++row) {
      for (int column = 0; column < win->width; ++column) {
        const Cell* cell = lvb_cell(win->x + column, win->y + row);
        layer.image[static_cast<std::size_t>(row * win->width + column)] =
            cell != nullptr ? *cell : Cell{U' ', win->attr};
      }
    }
    transfer_background(win, Transfer::swap);
    lifted.push_back(std::move(layer));
  }
  std::reverse(lifted.begin(), lifted.end());
  return lifted;
}

WindowRect inside_screen(WindowRect rect) {
  rect.width = std::clamp(rect.width, 1, screen_cols);
  rect.height = std::clamp(rect.height, 1, screen_rows);
  rect.col = std::clamp(rect.col, 1, screen_cols - rect.width + 1);
  rect.row = std::clamp(rect.row, 1, screen_rows - rect.height + 1);
  return rect;
}

// A background buffer for the new size; false (the old one kept) when memory runs out.
bool resize_saved(Window* win, int width, int height) {
  if (width == win->width && height == win->height) {
    return true;
  }
  auto cells = static_cast<std::size_t>(height + 1) * static_cast<std::size_t>(width + 1);
  auto* saved = static_cast<Cell*>(mem_alloc(cells * sizeof(Cell), "W_MAIN", 630));
  if (saved == nullptr) {
    return false;
  }
  mem_free(win->saved);
  win->saved = saved;
  return true;
}

void put_image_cell(const Lifted& layer, int from_column, int from_row, int to_column, int to_row) {
  const Cell& cell = layer.image[static_cast<std::size_t>(from_row * layer.width + from_column)];
  (void)put_cell(layer.win->x + to_column, layer.win->y + to_row, cell.ch, cell.attr);
}

// The old interior in the new one, cut or widened at the right and bottom; when the text cursor's row
// would fall below the new interior, the rows move up so that it stays on the last one.
void paste_interior(Lifted& layer) {
  Window* win = layer.win;
  int inset = win_framed(win) ? 1 : 0;
  int old_rows = layer.height - 2 * inset;
  int new_rows = win->height - 2 * inset;
  int columns = std::min(layer.width, win->width) - 2 * inset;
  int shift = std::max(0, (win->cur_row - inset) - (new_rows - 1));
  win->cur_row -= shift;
  for (int row = 0; row < new_rows && row + shift < old_rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      put_image_cell(layer, column + inset, row + shift + inset, column + inset, row + inset);
    }
  }
}

void paste_whole(const Lifted& layer) {
  for (int row = 0; row < layer.height; ++row) {
    for (int column = 0; column < layer.width; ++column) {
      put_image_cell(layer, column, row, column, row);
    }
  }
}

// Keeps the window's text cursor inside its interior.
void clamp_text_cursor(Window* win) {
  int inset = win_framed(win) ? 1 : 0;
  win->cur_col = std::clamp(win->cur_col, inset, std::max(inset, win->width - 1 - inset));
  win->cur_row = std::clamp(win->cur_row, inset, std::max(inset, win->height - 1 - inset));
}

void put_back(Lifted& layer) {
  Window* win = layer.win;
  WindowRect wanted =
      win->place ? win->place() : WindowRect{layer.x + 1, layer.y + 1, layer.width, layer.height};
  WindowRect rect = inside_screen(wanted);
  if (!resize_saved(win, rect.width, rect.height)) {
    rect.width = std::min(rect.width, win->width);
    rect.height = std::min(rect.height, win->height);
  }
  win->x = rect.col - 1;
  win->y = rect.row - 1;
  win->width = rect.width;
  win->height = rect.height;
  transfer_background(win, Transfer::save);
  if (rect.width == layer.width && rect.height == layer.height) {
    paste_whole(layer);
  } else {
    if ((win->flags & 0xF0) != 0) {
      win_fill(win, (win->flags & WIN_FILL) != 0 ? fill_char : U' ');
    }
    if (!win->redraw) {
      paste_interior(layer);
    }
    if (win_framed(win)) {
      win_frame(win);
    }
  }
  clamp_text_cursor(win);
  if ((win->flags & WIN_SHADOW) != 0) {
    win_shadow(win);
  }
  Window* caller = current_window;
  current_window = win;
  if (win->redraw) {
    win->redraw();
  }
  std::vector<Painting> paintings = win->paintings;  // a painting may register itself again
  for (const Painting& painting : paintings) {
    painting.second();
  }
  current_window = caller;
}

// Where the hardware cursor was: the window on top that held it, and its place in that window.
struct CursorPlace {
  Window* win = nullptr;
  int column = 0;  // from the window's corner, or absolute when no window holds it
  int row = 0;
};

CursorPlace find_cursor() {
  CursorPlace place;
  platform::video_cursor_get(place.row, place.column);
  for (Window* win = win_top(); win != nullptr; win = win->below) {
    if (place.column >= win->x && place.column < win->x + win->width && place.row >= win->y &&
        place.row < win->y + win->height) {
      place.win = win;
      place.column -= win->x;
      place.row -= win->y;
      break;
    }
  }
  return place;
}

void put_cursor_back(const CursorPlace& place) {
  if (place.win == nullptr) {
    platform::video_cursor_set(std::min(place.row, screen_rows - 1), std::min(place.column, screen_cols - 1));
    return;
  }
  const Window* win = place.win;
  platform::video_cursor_set(win->y + std::min(place.row, win->height - 1),
                             win->x + std::min(place.column, win->width - 1));
}

}  // namespace

void scr_rows_asked(int rows) {
  rows_asked = rows;
}

ScreenSize scr_size_for(platform::TerminalSize terminal) {
  if (screen_classic) {
    int rows = kVideoMinRows;
    if (rows_asked > kVideoMinRows && terminal.rows >= asked_rows_for(terminal)) {
      rows = asked_rows_for(terminal);
    }
    return {kVideoMinColumns, rows};
  }
  int cap = kVideoMaxRows;
  if (rows_asked > kVideoMinRows) {
    cap = asked_rows_for(terminal);
  } else if (rows_asked > 0) {
    cap = kVideoMinRows;
  }
  return {std::clamp(terminal.columns, kVideoMinColumns, kVideoMaxColumns),
          std::clamp(terminal.rows, kVideoMinRows, cap)};
}

ScreenSize scr_least_size() {
  if (screen_classic) {
    return {kVideoMinColumns, std::max(screen_rows, kVideoMinRows)};
  }
  return {kVideoMinColumns, kVideoMinRows};
}

void scr_follow_terminal() {
  platform::TerminalSize terminal = platform::video_terminal_size();
  ScreenSize least = scr_least_size();
  ScreenSize now{screen_cols, screen_rows};
  bool waits = terminal.columns < least.columns || terminal.rows < least.rows;
  ScreenSize wanted = screen_classic || waits ? now : scr_size_for(terminal);
  if (wanted == now) {
    platform::video_repaint();  // the screen in the terminal's corner, or what size is needed
    return;
  }
  scr_resize(wanted.columns, wanted.rows);
}

void scr_resize(int columns, int rows) {
  std::lock_guard lock(screen_lock());
  if (screen_dark) {
    scr_dark_end();
  }
  int batch = batch_level.exchange(kBatchApplication);
  Window* caller = current_window;
  CursorPlace cursor = find_cursor();
  std::vector<Lifted> lifted = lift_windows();
  if (platform::video_mode_set(columns, rows) == platform::NO_ERROR) {
    screen_cols = columns;
    screen_rows = rows;
  }
  lvb = platform::video_buffer();
  std::fill(lvb, lvb + screen_rows * screen_cols, Cell{});
  for (Lifted& layer : lifted) {
    put_back(layer);
  }
  current_window = caller;
  last_window = caller;
  put_cursor_back(cursor);
  ++resize_count;
  for (ResizeListener listener : std::vector<ResizeListener>(listeners)) {
    listener();
  }
  batch_level = batch;
  platform::video_repaint();
}

void scr_add_resize_listener(ResizeListener listener) {
  if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
    listeners.push_back(listener);
  }
}

void scr_remove_resize_listener(ResizeListener listener) {
  std::erase(listeners, listener);
}

int scr_resize_count() {
  return resize_count;
}

void scr_relayout() {
  scr_resize(screen_cols, screen_rows);
}

Cell* scr_save_all() {
  std::size_t cells = static_cast<std::size_t>(screen_rows) * static_cast<std::size_t>(screen_cols);
  auto* saved = static_cast<Cell*>(mem_alloc(cells * sizeof(Cell), "W_SCREEN", __LINE__));
  if (saved != nullptr && lvb != nullptr) {
    std::copy(lvb, lvb + cells, saved);
    kept_screens.push_back({saved, resize_count});
  }
  return saved;
}

void scr_restore_all(Cell* saved) {
  if (saved == nullptr) {
    return;
  }
  auto kept = std::find_if(kept_screens.begin(), kept_screens.end(),
                           [saved](const KeptScreen& screen) { return screen.cells == saved; });
  bool same_size = kept == kept_screens.end() || kept->resize_count == resize_count;
  if (kept != kept_screens.end()) {
    kept_screens.erase(kept);
  }
  if (!same_size) {
    // The copy has the old size: the windows open now are laid out and drawn again instead.
    mem_free(saved);
    scr_relayout();
    return;
  }
  std::copy(saved, saved + screen_rows * screen_cols, lvb);
  mem_free(saved);
  if (scr_batch_level() == kBatchNone) {
    scr_show_all();
  }
}

}  // namespace winlib
