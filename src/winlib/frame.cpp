// Frames, titles, shadows and separators of windows, and the choice of frame character sets.
#include <algorithm>
#include <string>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/text_utils.h"
#include "winlib/window.h"
#include "winlib/window_cells.h"

namespace winlib {
namespace {

constexpr std::uint8_t kShadowAttr = 0x08;

// Frame sets as the PC code page gives them.
constexpr std::array<std::uint8_t, 10> kDoubleCodes = {0xC9, 0xBB, 0xCD, 0xC8, 0xBC,
                                                       0xCD, 0xBA, 0xCC, 0xB9, 0xCD};
// All sets share one index order, which win_frame and win_separator rely on: 0 and 1 are the top
// corners, 2 the top edge, 3 and 4 the bottom corners, 5 the bottom edge, 6 both sides, 7 and 8
// the ends of a separator. Entry 9 is the separator line of the block set.
constexpr std::array<std::uint8_t, 10> kSingleCodes = {0xDA, 0xBF, 0xC4, 0xC0, 0xD9,
                                                       0xC4, 0xB3, 0xC3, 0xB4, 0xC4};
// The block frame is whole: full blocks at the sides and corners, half blocks along the top and the
// bottom, so a message box always shows its edges, also against a background of its own colour.
constexpr std::array<std::uint8_t, 10> kBlockCodes = {0xDB, 0xDB, 0xDF, 0xDB, 0xDB,
                                                      0xDC, 0xDB, 0xDC, 0xDC, 0xC4};

FrameSet from_codes(const std::array<std::uint8_t, 10>& codes) {
  FrameSet set{};
  std::transform(codes.begin(), codes.end(), set.begin(), platform::cp437_to_unicode);
  return set;
}

// Set by the first frames_init, so later calls change nothing until frames_reset clears it.
bool frames_chosen = false;

void draw_title(const Window* win) {
  if (win->title.empty()) {
    return;
  }
  std::u32string title =
      platform::text_to_cells(std::string_view(text_shorten(win->title.c_str(), win->width - 2)));
  // Counted after conversion, so it is the number of cells and not of UTF-8 bytes. With x 1, width
  // 41 and 6 cells the start is 1 + 20 - 3 - 1 = 17; with 39 cells the sum is 1, and x + 1 = 2 is
  // used.
  int length = static_cast<int>(title.size());
  // Centred, and never over the corners.
  int start = std::max(win->x + win->width / 2 - length / 2 - 1, win->x + 1);
  for (int i = 0; i < length; ++i) {
    put_char(start + i, win->y, title[static_cast<std::size_t>(i)]);
  }
  show_unbatched(start, win->y, length);
}

// WIN_DOUBLE wins when both flags are set. The result points at one of the shared sets, so a
// window does not own it, and win_separator can tell the block set by its address even when all
// sets hold the same ASCII characters.
const FrameSet* choose_set(std::uint8_t flags) {
  if ((flags & WIN_DOUBLE) != 0) {
    return &frame_double;
  }
  return (flags & WIN_SINGLE) != 0 ? &frame_single : &frame_block;
}

}  // namespace

FrameSet frame_double = from_codes(kDoubleCodes);
FrameSet frame_single = from_codes(kSingleCodes);
FrameSet frame_block = from_codes(kBlockCodes);

void frames_init(int ascii) {
  if (frames_chosen) {
    return;
  }
  frames_chosen = true;
  ascii_frames = ascii != 0 ? 1 : 0;
  if (ascii == 0) {
    fill_char = platform::cp437_to_unicode(0xDB);
    return;
  }
  frame_double = frame_single = frame_block = kFrameAscii;
  fill_char = U' ';
}

// The sets are overwritten in place, so frame_set pointers in open windows stay valid; nothing is
// redrawn here.
void frames_reset() {
  frames_chosen = false;
  ascii_frames = 0;
  frame_double = from_codes(kDoubleCodes);
  frame_single = from_codes(kSingleCodes);
  frame_block = from_codes(kBlockCodes);
  fill_char = platform::cp437_to_unicode(0xDB);
}

void win_frame(Window* win) {
  if (win->width < 3 || win->height < 3) {
    win->flags &= static_cast<std::uint8_t>(~WIN_FRAMES);
    return;
  }
  win->frame_set = choose_set(win->flags);
  const FrameSet& set = *win->frame_set;
  int right = win->x + win->width - 1;
  int bottom = win->y + win->height - 1;
  for (int column = win->x; column <= right; ++column) {
    bool left_end = column == win->x;
    bool right_end = column == right;
    put_cell(column, win->y, set[left_end ? 0 : right_end ? 1 : 2], win->frame_attr);
    put_cell(column, bottom, set[left_end ? 3 : right_end ? 4 : 5], win->frame_attr);
  }
  show_unbatched(win->x, win->y, win->width);
  // Must follow the top edge, because the title replaces some of its cells.
  draw_title(win);
  for (int row = win->y + 1; row < bottom; ++row) {
    put_cell(win->x, row, set[6], win->frame_attr);
    put_cell(right, row, set[6], win->frame_attr);
    show_unbatched(win->x, row, 1);
    show_unbatched(right, row, 1);
  }
  show_unbatched(win->x, bottom, win->width);
}

// Only attributes change, so the characters under the shadow stay readable. A window at x 1, y 1
// of 20 x 3 cells shades column 21 on rows 2 and 3, then columns 2 to 21 on row 4.
void win_shadow(Window* win) {
  int column = win->x + win->width;
  int last_row = win->y + win->height - 1;
  // With 25 screen rows, a window ending on row 24 gets its side shadow only down to row 23.
  if (last_row >= screen_rows - 1) {
    --last_row;
  }
  for (int row = win->y + 1; row <= last_row; ++row) {
    if (Cell* cell = lvb_cell(column, row)) {
      cell->attr = kShadowAttr;
      show_unbatched(column, row, 1);
    }
  }
  int row = win->y + win->height;
  if (row >= screen_rows) {
    return;
  }
  for (int i = 1; i <= win->width; ++i) {
    if (Cell* cell = lvb_cell(win->x + i, row)) {
      cell->attr = kShadowAttr;
    }
  }
  show_unbatched(win->x + 1, row, win->width);
}

// Replaces the frame bits and keeps the other flags.
void win_set_frame(Window* win, std::uint8_t style) {
  win->flags = static_cast<std::uint8_t>((win->flags & ~WIN_FRAMES) | (style & WIN_FRAMES));
  if (win_framed(win)) {
    win_frame(win);
  }
}

void win_separator(Window* win, int col, int row) {
  // win_field writes into the current window, so the target is made current for the call and the
  // caller's window is put back at the end, also when nothing was drawn.
  Window* caller_window = current_window;
  if (win != nullptr) {
    current_window = win;
  }
  Window* target = current_window;
  if (target != nullptr && win_framed(target) && row < screen_rows) {
    const FrameSet& set = *target->frame_set;
    std::u32string line;
    if (target->frame_set == &frame_block) {
      line.assign(static_cast<std::size_t>(target->width), set[9]);
    } else {
      line =
          set[7] + std::u32string(static_cast<std::size_t>(std::max(target->width - 2, 0)), set[2]) + set[8];
    }
    std::string text;
    for (char32_t ch : line) {
      platform::utf8_append(text, ch);
    }
    // Column 1 becomes 0, the left frame cell. The length is passed as one less than the number of
    // cells, so width - 1 covers both frame sides.
    win_field(text, col - 1, row, target->width - 1, FIELD_FRAME_ATTR);
  }
  current_window = caller_window;
}

}  // namespace winlib
