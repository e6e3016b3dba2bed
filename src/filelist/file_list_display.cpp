// The file-list screen: layout, pages, entries and figures.
#include "filelist/file_list_display.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "filelist/entry_order.h"
#include "filelist/figure_text.h"
#include "filelist/read_directory.h"
#include "platform/files/dir_search.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "winlib/colour_names.h"
#include "winlib/screen.h"
#include "winlib/text_utils.h"
#include "winlib/window.h"

namespace filelist {
namespace {

using winlib::colour_slots;

constexpr std::uint8_t STYLE_LIST_ACTIVE = 0x11;   // clear, double frame
constexpr std::uint8_t STYLE_LIST_PASSIVE = 0x12;  // clear, single frame
constexpr std::size_t kGlobalPathField = 60;       // "%-60s"
constexpr int kClassicSingleWidth = 65;            // list widths on the classic 80-column screen
constexpr int kClassicTreeWidth = 50;
constexpr int kClassicTwoListsWidth = 40;

// Marker characters of the compare results, by mark bit.
struct MarkText {
  std::uint16_t bit;
  char brief;
  const char* full;
};
// Table order is the priority when several bits are set: a mark with MARK_OLDER and MARK_SMALLER
// shows as 'O', not '<'.
constexpr MarkText MARK_TEXTS[] = {
    {MARK_OLDER, 'O', " OLD"},   {MARK_NEWER, 'N', " NEW"},  {MARK_MISSING, '-', " ---"},
    {MARK_SMALLER, '<', " <<<"}, {MARK_LARGER, '>', " >>>"},
};

bool is_directory(const EntryInfo& info) {
  return (info.attr & platform::FILE_DIRECTORY) != 0;
}

char brief_marker(std::uint16_t mark) {
  for (const MarkText& m : MARK_TEXTS) {
    if ((mark & m.bit) != 0) {
      return m.brief;
    }
  }
  return ' ';
}

const char* full_marker(std::uint16_t mark) {
  for (const MarkText& m : MARK_TEXTS) {
    if ((mark & m.bit) != 0) {
      return m.full;
    }
  }
  // Four blanks, as wide as the other markers, so they overwrite a marker drawn there earlier.
  return "    ";
}

bool is_executable(const char* name) {
  const char* dot = extension_of(name);
  if (dot == nullptr) {
    return false;
  }
  std::string extension(dot + 1);
  // Folds ASCII letters only, so "EXE" and "exe" compare alike whatever the locale.
  for (char& c : extension) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return extension == "exe" || extension == "com" || extension == "cmd";
}

// The first match decides. Under the highlight only directory and selection count; otherwise
// directory beats selection, selection beats the hidden, system and read-only bits, and those beat
// the program colour.
std::uint8_t entry_colour(const ListEntry& node, std::uint8_t colour, int highlight) {
  const EntryInfo& info = *node.info;
  bool selected = (node.mark & MARK_SELECTED) != 0;
  if (highlight != 0) {
    if (is_directory(info)) {
      return colour_slots[winlib::COL_SELECT_DIRECT];
    }
    return colour_slots[selected ? winlib::COL_QUESTION_WINDOW : winlib::COL_ACT_FILECURSOR];
  }
  if (is_directory(info)) {
    return colour_slots[winlib::COL_DIRECTORIES];
  }
  if (selected) {
    return colour_slots[winlib::COL_SELECT_FILES];
  }
  if ((info.attr & (platform::FILE_HIDDEN | platform::FILE_SYSTEM | platform::FILE_READONLY)) != 0) {
    // Flips bit 3 of the list colour, so 0x07 becomes 0x0F and 0x0F becomes 0x07; the entry
    // differs from plain ones either way.
    return static_cast<std::uint8_t>(colour ^ 0x08);
  }
  bool program = (info.attr & platform::FILE_EXECUTABLE) != 0 || is_executable(info.name);
  return program ? colour_slots[winlib::COL_EXECUTABLE_FILES] : colour;
}

std::string shown_name(const char* name, const FileList& list) {
  std::string text = name != nullptr ? name : "";
  if (list.keep_case == 0) {
    // Changes only the bytes a to z, which leaves the bytes of multi-byte UTF-8 characters intact.
    for (char& c : text) {
      c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
  }
  return text;
}

// Eight cells: "<DIR>" or the size, shortened with a unit when it has more digits.
std::string size_text(const ListEntry& node) {
  if (is_directory(*node.info) && (node.mark & MARK_SIZE_COMPUTED) == 0) {
    return "   <DIR>";
  }
  return figure_text(node.info->size, 8);
}

std::string full_details(const ListEntry& node, const FileList& list) {
  const EntryInfo& info = *node.info;
  // Unpacks the packed words: date 0x5865 gives day 5, month 3, year 44 + 1980 = 2024, shown as
  // 05.03.24; time 0x73C0 gives 14:30.
  int day = info.date & 0x1F;
  int month = (info.date >> 5) & 0x0F;
  int year = (1980 + (info.date >> 9)) % 100;
  int hours = info.time >> 11;
  int minutes = (info.time >> 5) & 0x3F;
  char stamp[48];
  std::snprintf(stamp, sizeof stamp,
                list.kind == KIND_SINGLE ? "  %02d.%02d.%02d  %02d:%02d  " : " %02d.%02d.%02d %02d:%02d ",
                day, month, year, hours, minutes);
  // Size, stamp and flags make 36 cells for KIND_SINGLE (8 + 19 + 9) and 33 for the other kinds (8
  // + 16 + 9). draw_entry places the text by these widths, so a change of format here needs its
  // offsets changed too.
  std::string text = size_text(node) + stamp;
  text += (info.attr & platform::FILE_HIDDEN) != 0 ? 'H' : '.';
  text += (info.attr & platform::FILE_SYSTEM) != 0 ? 'S' : '.';
  text += (info.attr & platform::FILE_READONLY) != 0 ? 'R' : '.';
  text += (info.attr & platform::FILE_ARCHIVE) != 0 ? 'A' : '.';
  text += ' ';
  text += full_marker(node.mark);
  return text;
}

std::string cursor_marker(const ListEntry& node) {
  if (is_directory(*node.info)) {
    return "+";
  }
  if (winlib::ascii_frames != 0) {
    return "#";
  }
  std::string text;
  platform::utf8_append(text, platform::cp437_to_unicode(0x11));
  return text;
}

// The columns a list window has beyond its width on the classic 80-column screen: the full and size
// views give them to the name.
int extra_width(const FileList& list) {
  int classic = kClassicTwoListsWidth;
  if ((list.flags & GLOBAL_LIST) != 0 || list.kind == KIND_SINGLE) {
    classic = kClassicSingleWidth;
  } else if (list.kind != KIND_TWO_LISTS) {
    classic = kClassicTreeWidth;
  }
  // A two-list window 60 columns wide has 20 to spare; one narrower than its classic width has 0,
  // never a negative number.
  return std::max(0, list.win_width - classic);
}

// Takes a width in cells, while win_field is given one less. Widths that subtraction has brought
// to zero or below in a narrow window draw nothing.
void field(const std::string& text, int col, int row, int width, int opts) {
  if (width > 0) {
    winlib::win_field(text, col, row, width - 1, opts);
  }
}

}  // namespace

// On a screen of 25 rows and 80 columns the list is 65 wide for a single or global list, 40 for
// each of two lists and 50 beside the tree, the classic widths extra_width compares with. All of
// them are 20 rows high.
ScreenLayout screen_layout(std::uint16_t kind, bool global, int rows, int cols) {
  ScreenLayout layout;
  layout.path_row = {1, rows - 2, cols, 1, 0x14};
  layout.key_help = {1, rows - 1, cols, 2, 0x10};
  int height = rows - 5;
  if (global || kind == KIND_SINGLE) {
    std::uint8_t style = global ? STYLE_LIST_ACTIVE : STYLE_LIST_PASSIVE;
    layout.list = {1, 3, cols - 15, height, style};
    layout.figures = {cols - 14, 3, 15, height, style};
    // A global list gives up two rows to draw_global_path. With 25 rows, rows_avail is 18, so
    // entries take rows 1 to 16, the separator row 17 and the path row 18.
    layout.rows_avail = global ? rows - 7 : rows - 5;
  } else if (kind == KIND_TWO_LISTS) {
    // The left list takes the odd column.
    layout.list = {1, 3, (cols + 1) / 2, height, STYLE_LIST_ACTIVE};
    layout.second_list = {(cols + 1) / 2 + 1, 3, cols / 2, height, STYLE_LIST_PASSIVE};
    layout.rows_avail = rows - 9;
  } else {
    layout.list = {1, 3, (cols + 1) / 2 + 10, height, STYLE_LIST_ACTIVE};
    layout.rows_avail = rows - 9;
  }
  return layout;
}

// The widths are only a starting point: limit_col_width widens the 58 of the full and size views
// in a wide window and cuts any width that does not fit.
std::int16_t view_col_width(std::uint16_t view, std::uint16_t kind, bool global) {
  if (view != VIEW_BRIEF) {
    return 58;
  }
  if (global) {
    return 15;
  }
  if (kind == KIND_TWO_LISTS) {
    return 19;
  }
  return kind == KIND_SINGLE ? 15 : 16;
}

void apply_layout(FileList& list, const WindowPlace& place, int rows_avail) {
  list.win_x = static_cast<std::int16_t>(place.col);
  list.win_width = static_cast<std::int16_t>(place.width);
  list.rows_avail = static_cast<std::int16_t>(rows_avail);
  // Matches draw_page, which fills rows 1 to rows_avail - 2. first_shown and place_cursor count
  // with this number, so the two must stay in step.
  list.rows_per_column = static_cast<std::int16_t>(rows_avail - 2);
}

// Needs win_width, kind, flags and col_width set first. A single list 105 wide in the full view
// gets 58 + 40 = 98; one of two lists 40 wide is cut from 58 to 37. The cap of win_width - 3 lets
// at least one column pass the edge test in draw_page.
void limit_col_width(FileList& list) {
  list.col_width_draw = list.col_width;
  if ((list.flags & VIEW_MASK) != VIEW_BRIEF) {
    list.col_width_draw = static_cast<std::int16_t>(list.col_width + extra_width(list));
  }
  if (list.col_width_draw > list.win_width - 3) {
    list.col_width_draw = static_cast<std::int16_t>(list.win_width - 3);
  }
}

// Draws into the current window, not list.window, so the caller has to select it. The name goes
// first over the whole column, then details and markers over its right part; another order would
// let the name cover them.
void draw_entry(const ListEntry* node, int x, int y, int col_width, std::uint8_t colour, int highlight,
                const FileList& list) {
  winlib::Window* win = winlib::current_window;
  if (node == nullptr || node->info == nullptr || win == nullptr) {
    return;
  }
  win->attr = entry_colour(*node, colour, highlight);
  // GLOBAL_FULL_PATH has the same value as VIEW_SIZE, so the bit means a path only together with
  // GLOBAL_LIST, and both are tested.
  if ((list.flags & (GLOBAL_LIST | GLOBAL_FULL_PATH)) == (GLOBAL_LIST | GLOBAL_FULL_PATH)) {
    std::string directory;
    std::string text = dir_path_of(node->dir, directory) ? directory : "";
    // A root directory may already end in a backslash, and a second one must not follow.
    if (!text.empty() && text.back() != '\\') {
      text += '\\';
    }
    field(text + shown_name(node->info->name, list), x, y, col_width, winlib::FIELD_PAD);
  } else {
    field(shown_name(node->info->name, list), x, y, col_width, winlib::FIELD_PAD | winlib::FIELD_FILE_NAME);
  }
  int width = list.win_width;
  std::uint16_t view = list.flags & VIEW_MASK;
  if (view == VIEW_FULL) {
    bool single = list.kind == KIND_SINGLE;
    // The extra columns move the details right and keep their width. At x = 1 a single list 65
    // wide has them in columns 27 to 62, one 105 wide in 67 to 102, both just short of the cursor
    // marker at width - 2.
    int extra = extra_width(list);
    field(full_details(*node, list), (single ? x + 26 : x + 14) + extra, y,
          (single ? width - 29 : width - 17) - extra, winlib::FIELD_PAD);
    if (highlight == 0) {
      // The details stop short of the cursor marker's column; a cell left by the cursor is cleared.
      field(" ", width - 2, y, 1, 0);
    }
  } else if (view == VIEW_SIZE) {
    // Eight cells of size, a blank and the marker make ten cells, ending at column width - 2.
    std::string text = size_text(*node) + " " + brief_marker(node->mark);
    int length = static_cast<int>(text.size());
    field(text, width - 2 - length + 1, y, length, winlib::FIELD_PAD);
  } else {
    field(std::string(1, brief_marker(node->mark)), x + col_width - 1, y, 1, 0);
  }
  if (highlight != 0) {
    // In the brief and size views the cursor marker covers the compare marker; drawing the entry
    // again without highlight brings that back.
    int at = view == VIEW_BRIEF ? x + col_width - 1 : width - 2;
    field(cursor_marker(*node), at, y, 1, 0);
  }
  // Puts the base colour back, because draw_page passes win->attr as the colour of the next entry
  // and would otherwise spread this entry's colour down the page.
  win->attr = colour;
}

// Fills the page column by column from `first`, then blanks the places left over once the chain
// ends. col_width_draw must be positive, as the loop ends only when `x` reaches the right edge.
void draw_page(const ListEntry* first, int x, int y, const FileList& list) {
  winlib::Window* win = list.window;
  if (win == nullptr) {
    return;
  }
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = win;
  // Inside a caller's batch the caller shows the screen once at its end.
  bool own_batch = winlib::scr_batch_level() == winlib::kBatchNone;
  winlib::scr_batch_begin(winlib::kBatchApplication);
  int width = list.win_width;
  int w = list.col_width_draw;
  bool brief = (list.flags & VIEW_MASK) == VIEW_BRIEF;
  const ListEntry* node = first;
  for (;;) {
    if (y >= list.rows_avail - 1) {
      y = 1;
      x += w;
    }
    // A single list 65 wide with columns of 15 starts them at 1, 16, 31 and 46; the next, at 61,
    // would end past the edge and stops the loop.
    if (x + w >= width) {
      break;
    }
    // Placeholders are passed over without using up a row.
    while (node != nullptr && !is_real(*node)) {
      node = node->next;
    }
    if (node != nullptr) {
      draw_entry(node, x, y, w, win->attr, 0, list);
      node = node->next;
    } else if (brief) {
      field(std::string(static_cast<std::size_t>(w), ' '), x, y, w, winlib::FIELD_PAD);
    } else {
      // Outside the brief view the details reach beyond the column, so the whole inside of the row
      // is blanked.
      field(std::string(static_cast<std::size_t>(width - 2), ' '), 1, y, width - 2, winlib::FIELD_PAD);
    }
    ++y;
  }
  if (brief && x <= width - 2) {
    // The strip right of the last column that fits: a view drawn before may have left text there.
    for (int row = 1; row < list.rows_avail - 1; ++row) {
      field(std::string(static_cast<std::size_t>(width - 1 - x), ' '), x, row, width - 1 - x,
            winlib::FIELD_PAD);
    }
  }
  // Only the outermost batch is ended and shown here.
  if (own_batch) {
    winlib::scr_batch_end(winlib::kBatchApplication);
    winlib::win_show(win);
  }
  winlib::current_window = caller;
}

// Reverses place_cursor: full columns left of the cursor times rows, plus the rows above it. With
// 18 rows and columns of 15, a cursor at x 46, y 5 is 3 * 18 + 4 = 58 entries past the first one.
// step_back stops at the chain's start if there are fewer.
ListEntry* first_shown(ListEntry* cursor, const FileList& list) {
  int w = list.col_width_draw > 0 ? list.col_width_draw : 1;
  std::int32_t back = (list.cursor_x / w) * list.rows_per_column + list.cursor_y - 1;
  std::int32_t moved = 0;
  return step_back(cursor, back, moved);
}

// Sets only the cursor's cell; first_shown then derives the page from it. The row is the index
// modulo the rows, so pages start at a multiple of the column height: in a full view of 18 rows,
// index 40 lands on row 5 and the page starts at index 36.
void place_cursor(FileList& list, std::int32_t index) {
  int rows = list.rows_per_column > 0 ? list.rows_per_column : 1;
  int w = list.col_width_draw > 0 ? list.col_width_draw : 1;
  if (index < rows) {
    list.cursor_y = static_cast<std::int16_t>(index + 1);
    list.cursor_x = 1;
    return;
  }
  int x = 1;
  if ((list.flags & VIEW_MASK) == VIEW_BRIEF) {
    x = (index / rows) * w + 1;
    // Columns past the edge are held at the last one that fits. In a list 65 wide with 18 rows and
    // columns of 15, index 80 asks for x 61, gets 46 and row 9, and the page starts at index 18.
    if (x > list.win_width - w) {
      x = ((list.win_width / w) - 1) * w + 1;
    }
  }
  list.cursor_x = static_cast<std::int16_t>(x);
  list.cursor_y = static_cast<std::int16_t>(index % rows + 1);
}

std::uint64_t free_bytes(const FileList& list) {
  // Multiplies in 64 bits, since larger volumes exceed 32: 512 bytes * 8 sectors * 2,000,000 units
  // is 8,192,000,000.
  return static_cast<std::uint64_t>(list.bytes_per_sector) * list.units_free * list.sectors_per_unit;
}

void draw_path_row(winlib::Window* path_row, const FileList& list, const char* mask) {
  if (path_row == nullptr) {
    return;
  }
  std::string text = list.path;
  if (text.empty() || text.back() != '\\') {
    text += '\\';
  }
  text += mask;
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = path_row;
  field(text, 1, 1, path_row->width, winlib::FIELD_PAD);
  winlib::current_window = caller;
}

void draw_global_path(const FileList& list, const ListEntry* cursor) {
  winlib::Window* win = list.window;
  if (win == nullptr || cursor == nullptr || !is_real(*cursor)) {
    return;
  }
  std::string path = entry_full_path(*cursor);
  // Padding goes by screen cells, as a UTF-8 name can have more bytes than cells.
  auto length = static_cast<std::size_t>(platform::text_width(path));  // cells on screen
  if (length < kGlobalPathField) {
    path.append(kGlobalPathField - length, ' ');
  }
  std::string shown = winlib::text_shorten(path.c_str(), win->width - 2);
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = win;
  winlib::win_separator(win, 1, win->height - 3);
  field(shown, 1, win->height - 2, win->width - 2, winlib::FIELD_PAD);
  winlib::current_window = caller;
}

// Unlike draw_path_row this takes no null window: the width is read from it.
void draw_key_help(winlib::Window* key_help) {
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = key_help;
  winlib::win_print(1, 1, KEY_HELP_TEXT, key_help->width, winlib::PRINT_PLAIN);
  winlib::current_window = caller;
}

// Goes from brief to full to size and back to brief; any other bit pattern also leads to brief.
// The new col_width must be stored before limit_col_width reads it. The cursor cell is not
// recalculated here and still fits the old columns until place_cursor runs.
void cycle_view(FileList& list) {
  std::uint16_t view = list.flags & VIEW_MASK;
  std::uint16_t next = view == VIEW_BRIEF ? VIEW_FULL : view == VIEW_FULL ? VIEW_SIZE : VIEW_BRIEF;
  list.flags = static_cast<std::uint16_t>((list.flags & ~VIEW_MASK) | next);
  list.col_width = view_col_width(next, list.kind, (list.flags & GLOBAL_LIST) != 0);
  limit_col_width(list);
}

}  // namespace filelist
