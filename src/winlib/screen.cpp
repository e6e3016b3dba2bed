// The screen buffer, its transfer with batching, cursor, scrolling, save and restore, and start-up.
#include "winlib/screen.h"

#include <algorithm>
#include <cstdlib>

#include "winlib/memory.h"
#include "winlib/screen_resize.h"
#include "winlib/window.h"

namespace winlib {

// Points at the platform's video buffer, except between scr_redirect_begin and scr_redirect_end,
// when it points at a heap buffer of the same size. Cell pointers taken from it must not be kept
// across a redirect or a change of size.
Cell* lvb = nullptr;
int screen_rows = 0;
int screen_cols = 80;
bool screen_classic = false;
int display_class = 2;
int display_type = DISPLAY_COLOUR;
std::atomic<int> batch_level{kBatchNone};
char32_t fill_char = U'\u2588';
int ascii_frames = 0;
std::array<std::uint8_t, kColourSlotCount> colour_slots = kDefaultColourSlots;
Cell* shadow_lvb = nullptr;
Cell* dark_save = nullptr;
int dark_save_cols = 0;
int dark_save_rows = 0;
std::atomic<bool> screen_dark{false};
std::atomic<std::uint32_t> tick_count{0};
std::atomic<std::int32_t> last_activity{0};
std::atomic<int> dark_delay{60};

namespace {

ScreenStartHooks start_hooks;
bool redirected = false;

// Sizes the buffer from the screen's rows and columns of the moment, so these must be set first;
// the result can be null.
Cell* screen_alloc(const char* module, int line) {
  std::size_t cells = static_cast<std::size_t>(screen_rows) * static_cast<std::size_t>(screen_cols);
  return static_cast<Cell*>(mem_alloc(cells * sizeof(Cell), module, line));
}

// Moves the rows of a rectangle by `lines` (up when positive) and blanks the rows that are freed.
void scroll_rectangle(int left, int top, int right, int bottom, int lines, std::uint8_t attr) {
  // The edges are 0-based and inclusive. They are clipped first because lvb_cell gives null
  // outside the screen and the copies below do not check for it.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, screen_cols - 1);
  bottom = std::min(bottom, screen_rows - 1);
  if (left > right || top > bottom || lines == 0) {
    return;
  }
  int height = bottom - top + 1;
  // A scroll by more rows than the rectangle has just blanks all of it.
  int count = std::min(std::abs(lines), height);
  auto move_row = [&](int to, int from) {
    // The end is the last cell plus one: asking lvb_cell for column right + 1 would give null at
    // the screen's edge.
    std::copy(lvb_cell(left, from), lvb_cell(right, from) + 1, lvb_cell(left, to));
  };
  if (lines > 0) {
    for (int row = top; row + count <= bottom; ++row) {
      move_row(row, row + count);
    }
  } else {
    for (int row = bottom; row - count >= top; --row) {
      move_row(row, row - count);
    }
  }
  int first_blank = lines > 0 ? bottom - count + 1 : top;
  for (int row = first_blank; row < first_blank + count; ++row) {
    std::fill(lvb_cell(left, row), lvb_cell(right, row) + 1, Cell{U' ', attr});
  }
  if (scr_batch_level() == kBatchNone) {
    // One linear run from the top-left to the bottom-right cell, including what lies beside the
    // rectangle in between: columns 10 to 19 of rows 3 to 5 on 80 columns give 2 * 80 + 9 + 1 =
    // 170 cells.
    scr_show(left, top, (bottom - top) * screen_cols + right - left + 1);
  }
}

}  // namespace

void scr_set_start_hooks(const ScreenStartHooks& hooks) {
  start_hooks = hooks;
}

void colour_slots_default(int type) {
  colour_slots = type == DISPLAY_MONOCHROME ? kMonochromeColourSlots : kDefaultColourSlots;
}

void scr_init() {
  current_window = nullptr;
  last_window = nullptr;
  static bool exit_registered = false;
  // A repeated start must not register the exit routine again.
  if (!exit_registered) {
    exit_registered = true;
    std::atexit(scr_exit);
  }
  // Until here screen_rows carries the requested rows; it is read before the minimum size
  // overwrites it.
  int rows_asked = screen_rows;
  screen_cols = platform::kVideoMinColumns;
  screen_rows = platform::kVideoMinRows;
  display_class = display_class_detect();
  display_type = display_type_detect();
  colour_slots_default(display_type);
  batch_level = kBatchNone;
  screen_dark = false;
  scr_get_buffer();
  if (start_hooks.kbd_start != nullptr) {
    start_hooks.kbd_start();
  }
  scr_set_rows(rows_asked);
  mem_free(dark_save);
  // Room for the largest screen, so that the screen can change its size while it is dark.
  dark_save = static_cast<Cell*>(mem_alloc(platform::kVideoCells * sizeof(Cell), "W_SCREEN", __LINE__));
  dark_save_cols = 0;
  dark_save_rows = 0;
  if (start_hooks.error_window_prebuild != nullptr) {
    // The prebuilt window is drawn into a spare buffer, so it leaves no trace in the real one
    // unless that buffer could not be allocated.
    scr_redirect_begin();
    start_hooks.error_window_prebuild();
    scr_redirect_end();
  }
  frames_init(0);
}

void scr_exit() {
  mem_free(dark_save);
  dark_save = nullptr;
  platform::video_close();
}

int scr_get_buffer() {
  lvb = platform::video_buffer();
  return 0;
}

// Cells lie row after row: column 5 of row 2 on 80 columns is cell 165.
Cell* lvb_cell(int column, int row) {
  if (lvb == nullptr || column < 0 || column >= screen_cols || row < 0 || row >= screen_rows) {
    return nullptr;
  }
  return lvb + row * screen_cols + column;
}

void scr_show(int column, int row, int count) {
  platform::video_show(row * screen_cols + column, count);
}

void scr_show_all() {
  platform::video_show(0, screen_rows * screen_cols);
}

int scr_batch_begin(int level) {
  int none = kBatchNone;
  // Takes effect only when no batch is open, so a library batch inside an application batch leaves
  // the outer level standing. The level in force is returned. Begins are not counted.
  batch_level.compare_exchange_strong(none, level);
  return batch_level;
}

int scr_batch_end(int level) {
  // A library operation cannot end the application's batch; the returned level tells it that the
  // batch is still open. Ending a batch transfers nothing to the display.
  if (batch_level == kBatchApplication && level != kBatchApplication) {
    return kBatchApplication;
  }
  batch_level = kBatchNone;
  return kBatchNone;
}

int scr_batch_level() {
  return batch_level;
}

std::mutex& screen_lock() {
  // The mutex is not recursive: a thread that holds it must not call scr_resize, which locks it
  // too.
  static std::mutex lock;
  return lock;
}

void cursor_set(int column, int row) {
  // The platform call takes the row first, the reverse of this function's order.
  platform::video_cursor_set(row, column);
}

void cursor_get(int& row, int& column) {
  platform::video_cursor_get(row, column);
}

void cursor_shape(int kind) {
  using platform::CursorShape;
  switch (kind) {
    case 0:
      platform::video_cursor_shape(CursorShape::normal);
      break;
    case 1:
      platform::video_cursor_shape(CursorShape::insert);
      break;
    case 3:
      cursor_set(0, 80);  // parked off the screen's left column
      platform::video_cursor_shape(CursorShape::hidden);
      break;
    default:
      platform::video_cursor_shape(CursorShape::hidden);
      break;
  }
}

void scr_scroll_up(int left, int top, int right, int bottom, int lines, std::uint8_t attr) {
  scroll_rectangle(left, top, right, bottom, lines, attr);
}

void scr_scroll_down(int left, int top, int right, int bottom, int lines, std::uint8_t attr) {
  scroll_rectangle(left, top, right, bottom, -lines, attr);
}

// The display is a terminal that can show colour and any row count it has room for: a class 4 display.
int display_class_detect() {
  return 4;
}

int display_type_detect() {
  constexpr int kColourDisplay = 8;
  return platform::video_colours() < kColourDisplay ? DISPLAY_MONOCHROME : DISPLAY_COLOUR;
}

void scr_set_rows(int rows) {
  // Must come before scr_size_for, which reads the recorded request. With 43 rows asked, a
  // terminal of 46 rows gives 43, but one of 60 gives 50.
  scr_rows_asked(rows);
  ScreenSize size = scr_size_for(platform::video_terminal_size());
  if (platform::video_mode_set(size.columns, size.rows) == platform::NO_ERROR) {
    // The size variables change only once the platform has accepted the mode; otherwise the
    // minimum size is used.
    screen_cols = size.columns;
    screen_rows = size.rows;
  } else {
    screen_cols = platform::kVideoMinColumns;
    screen_rows = platform::kVideoMinRows;
    (void)platform::video_mode_set(screen_cols, screen_rows);
  }
  // Comes after the size is settled, because for the classic screen the least size depends on
  // screen_rows.
  ScreenSize least = scr_least_size();
  platform::video_set_minimum(least.columns, least.rows);
  (void)platform::video_size_changed();  // the size just taken is the terminal's news
}

void scr_redirect_begin() {
  // Redirection does not nest: a second begin is ignored, and the first end restores the real
  // buffer.
  if (redirected) {
    return;
  }
  Cell* buffer = screen_alloc("W_ALLG", 622);
  if (buffer == nullptr) {
    // Without memory, drawing stays on the real buffer and the matching end does nothing.
    return;
  }
  redirected = true;
  shadow_lvb = lvb;
  lvb = buffer;
}

void scr_redirect_end() {
  if (!redirected) {
    return;
  }
  redirected = false;
  mem_free(lvb);
  lvb = shadow_lvb;
  shadow_lvb = nullptr;
}

}  // namespace winlib
