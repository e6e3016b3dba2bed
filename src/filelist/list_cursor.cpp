// Cursor movement over the columns of a file-list page.
#include "filelist/list_cursor.h"

#include "filelist/file_list_display.h"

namespace filelist {
namespace {

// Turns a cursor key into a new cursor entry, index and cell. move_list_cursor rejects a null
// cursor, then finds the key's function in a table; that function walks the chain and updates the
// entry, its 0-based index and the 1-based cell together. Its result tells the caller whether the
// page must be drawn again.
bool home(FileList& list) {
  list.cursor = *list.head_ref;
  list.cursor_index = 0;
  list.cursor_x = 1;
  list.cursor_y = 1;
  return true;
}

bool end(FileList& list) {
  std::int32_t moved = 0;
  // The largest 32-bit step count makes the walk stop at the last entry; `moved` then corrects the
  // index.
  list.cursor = step_forward(list.cursor, 0x7FFFFFFF, moved);
  list.cursor_index += moved;
  place_cursor(list, list.cursor_index);
  return true;
}

bool down(FileList& list) {
  if (list.cursor->next == nullptr) {
    return false;
  }
  int w = list.col_width_draw;
  list.cursor = list.cursor->next;
  ++list.cursor_index;
  ++list.cursor_y;
  // Entries fill rows 1 to rows_avail - 2: with 20 rows available, row 18 is the last and 19
  // wraps.
  if (list.cursor_y < list.rows_avail - 1) {
    return false;
  }
  // The next column must fit whole: with width 14 in a window of 45, x goes 1, 15, 29, and from 29
  // the page turns (29 + 28 = 57).
  if (list.cursor_x + 2 * w < list.win_width) {
    list.cursor_y = 1;
    list.cursor_x = static_cast<std::int16_t>(list.cursor_x + w);
    return false;
  }
  list.cursor_y = static_cast<std::int16_t>(list.rows_avail - 2);
  return true;
}

bool up(FileList& list) {
  if (list.cursor->prev == nullptr) {
    return false;
  }
  int w = list.col_width_draw;
  list.cursor = list.cursor->prev;
  --list.cursor_index;
  --list.cursor_y;
  if (list.cursor_y >= 1) {
    return false;
  }
  list.cursor_y = static_cast<std::int16_t>(list.rows_avail - 2);
  list.cursor_x = static_cast<std::int16_t>(list.cursor_x - w);
  if (list.cursor_x >= 1) {
    return false;
  }
  list.cursor_x = 1;
  list.cursor_y = 1;
  return true;
}

bool right(FileList& list) {
  int rows = list.rows_per_column;
  // With 50 entries and 18 rows, index 31 still moves to 49, but 32 goes to the end.
  if (list.cursor_index + rows >= list.count) {
    return end(list);
  }
  std::int32_t moved = 0;
  list.cursor = step_forward(list.cursor, rows, moved);
  list.cursor_index += moved;
  int w = list.col_width_draw;
  if (list.cursor_x + 2 * w < list.win_width) {
    list.cursor_x = static_cast<std::int16_t>(list.cursor_x + w);
    return false;
  }
  return true;
}

bool left(FileList& list) {
  int rows = list.rows_per_column;
  if (list.cursor_index - rows < 0) {
    return home(list);
  }
  std::int32_t moved = 0;
  list.cursor = step_back(list.cursor, rows, moved);
  list.cursor_index -= moved;
  list.cursor_x = static_cast<std::int16_t>(list.cursor_x - list.col_width_draw);
  if (list.cursor_x >= 1) {
    return false;
  }
  // No column is left of this one, so the entry reached becomes the first of the page.
  list.cursor_x = 1;
  list.cursor_y = 1;
  return true;
}

struct KeyMove {
  platform::KeyCode key;
  bool (*move)(FileList& list);
};

constexpr KeyMove kMoves[] = {
    {platform::KC_DOWN, down},  {platform::KC_UP, up},     {platform::KC_RIGHT, right},
    {platform::KC_PGDN, right}, {platform::KC_LEFT, left}, {platform::KC_PGUP, left},
    {platform::KC_HOME, home},  {platform::KC_END, end},
};

}  // namespace

bool move_list_cursor(FileList& list, platform::KeyCode key) {
  if (list.cursor == nullptr) {
    return false;
  }
  for (const KeyMove& entry : kMoves) {
    if (entry.key == key) {
      return entry.move(list);
    }
  }
  return false;
}

}  // namespace filelist
