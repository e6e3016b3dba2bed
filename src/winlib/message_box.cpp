// Message, question and status boxes, the flash message and the bottom-line prompt.
#include "winlib/message_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/keyboard.h"
#include "winlib/memory.h"

namespace winlib {
namespace {

constexpr int kMessageSlot = 0;
constexpr int kQuestionSlot = 4;
constexpr int kButtonSlot = 10;
constexpr int kStatusSlot = 13;
constexpr int kBottomSlot = 0;
constexpr int kBoxRows = 4;     // message and yes/no box: frame, two rows for the prompt or buttons
constexpr int kStatusRows = 3;  // status window: frame and one spare row
constexpr int kLowerRow = 15;
constexpr int kMinimumWidth = 30;
constexpr std::size_t kFlashBytes = 100;
constexpr int kFlashMilliseconds = 320;
// Yes upper, yes lower, no upper, no lower.
constexpr char kAnswerLetters[] = "YyNn";

// The formatted text of a box, in a buffer of screen_rows x screen_cols bytes from the allocation
// wrappers, freed with the box.
class BoxText {
 public:
  BoxText(std::size_t size, const char* format, std::va_list arguments)
      : size_(size), data_(static_cast<char*>(mem_alloc(size, "W_PRINT", __LINE__))) {
    if (data_ != nullptr && size_ > 0) {
      std::vsnprintf(data_, size_, format, arguments);
    }
  }
  ~BoxText() { mem_free(data_); }
  BoxText(const BoxText&) = delete;
  BoxText& operator=(const BoxText&) = delete;

  [[nodiscard]] bool ok() const { return data_ != nullptr; }
  [[nodiscard]] std::string_view view() const { return data_ != nullptr ? std::string_view(data_) : ""; }

 private:
  std::size_t size_;
  char* data_;
};

std::size_t screen_bytes() {
  return static_cast<std::size_t>(screen_rows) * static_cast<std::size_t>(screen_cols);
}

// Cells of each line as the box layout counts them: a line's ending "\n" is one of its characters.
struct LineFigures {
  int lines = 0;                 // number of "\n"
  int longest = 0;               // longest line, its "\n" counted
  int longest_shown = 0;         // longest line as shown: no "\n", no hot-key marks
  std::vector<int> shown_cells;  // each line's cells as shown, the last one after the last "\n" too
};

LineFigures measure_lines(std::string_view text) {
  LineFigures figures;
  int length = 0;
  int shown = 0;
  for (std::size_t i = 0; i < text.size();) {
    platform::Utf8Step step = platform::utf8_decode(text, i);
    i += step.length;
    int cells = platform::char_cells(step.ch);  // widths on screen: a wide character takes two cells
    length += step.ch == U'\n' ? 1 : cells;
    if (step.ch == U'\n') {
      ++figures.lines;
      figures.longest = std::max(figures.longest, length);
      figures.shown_cells.push_back(shown);
      length = 0;
      shown = 0;
      continue;
    }
    if (step.ch == U'^' && i < text.size()) {
      continue;  // the mark itself is not shown
    }
    shown += cells;
    figures.longest_shown = std::max(figures.longest_shown, shown);
  }
  figures.longest = std::max(figures.longest, length);
  figures.shown_cells.push_back(shown);
  return figures;
}

// A box of this size on the screen of the moment: centred across, on row 15 when it fits below it.
WindowRect box_place(int width, int height) {
  int col = std::max((screen_cols - width) / 2, 1);
  int row = screen_rows > height + kLowerRow ? kLowerRow : std::max((screen_rows - height) / 2, 1);
  return WindowRect{col, row, width, height};
}

// The rows the text takes in an interior `inside` cells wide: a line wider than that wraps.
int text_rows(const LineFigures& figures, int inside) {
  int rows = 0;
  for (int cells : figures.shown_cells) {
    rows += std::max(1, (cells + inside - 1) / std::max(inside, 1));
  }
  return rows;
}

// Writes a box's text from its first row. A line wider than the box wraps onto the rows that the
// geometry gave it, whole: the line limit of the writer is never reached.
void print_text(std::string_view text, const BoxGeometry& box) {
  win_print(1, 1, text, std::max(box.width, static_cast<int>(text.size())), PRINT_PLAIN);
}

bool open_box(Window** win, const BoxGeometry& box, int slot, std::uint8_t flags) {
  std::uint8_t attr = colour_slots[static_cast<std::size_t>(slot)];
  if (win_open(win, box.col, box.row, box.width, box.height, attr, attr, flags, "") != 0) {
    return false;
  }
  (*win)->place = [width = box.width, height = box.height] { return box_place(width, height); };
  return true;
}

// The bottom prompt: at the screen's bottom-right corner, or under the right end of `under`.
WindowRect bottom_place(const Window* under, int width) {
  int col = screen_cols - width + 1;
  int row = screen_rows;
  if (under != nullptr) {
    col = under->x + under->width - width + 1;
    row = under->y + under->height;
    if (col < 1 || row < 1 || col + width - 1 > screen_cols || row > screen_rows) {
      col = screen_cols - width + 1;
      row = screen_rows;
    }
  }
  return WindowRect{std::max(col, 1), row, width, 1};
}

void draw_buttons(Window* win, const BoxGeometry& box, bool yes) {
  struct Button {
    const char* text;
    int col;
    bool selected;
  };
  const Button buttons[] = {{" ^No  ", box.width - 12, !yes}, {" ^Yes ", box.width - 6, yes}};
  std::uint8_t attr = win->attr;
  for (const Button& button : buttons) {
    win->attr = button.selected ? colour_slots[kButtonSlot] : attr;
    // Six cells each; the last cell of Yes would fall on the frame, so nothing wraps past the edge.
    win_print(button.col, box.height - 2, button.text, 6, PRINT_PAD | PRINT_NO_WRAP);
  }
  win->attr = attr;
}

// The yes/no loop: Left and Right toggle, a letter decides at once, Enter or Esc ends.
int yes_no_loop(Window* win, const BoxGeometry& box, bool default_yes) {
  bool yes = default_yes;
  bool decided = false;
  KeyCode key = platform::KC_NONE;
  for (;;) {
    if (key == platform::KC_LEFT || key == platform::KC_RIGHT) {
      yes = !yes;
    }
    if (key == KeyCode(kAnswerLetters[0]) || key == KeyCode(kAnswerLetters[1])) {
      yes = true;
      decided = true;
    } else if (key == KeyCode(kAnswerLetters[2]) || key == KeyCode(kAnswerLetters[3])) {
      yes = false;
      decided = true;
    }
    if (decided) {
      break;
    }
    if (win != nullptr) {
      draw_buttons(win, box, yes);
    }
    key = getkey();
    if (key == platform::KC_ENTER || key == platform::KC_ESC) {
      break;
    }
  }
  if (!decided && key == platform::KC_ESC) {
    return default_yes ? 0 : kAnswerLetters[2];
  }
  return yes ? kAnswerLetters[0] : kAnswerLetters[2];
}

void open_status(Window** handle, std::string_view text) {
  BoxGeometry box = box_geometry(text, kStatusRows);
  if (open_box(handle, box, kStatusSlot, WIN_SINGLE | WIN_SHADOW | WIN_CLEAR)) {
    print_text(text, box);
  }
}

}  // namespace

BoxGeometry box_geometry(std::string_view text, int extra_rows) {
  LineFigures figures = measure_lines(text);
  int w = figures.longest + 1;
  int width = w > kMinimumWidth ? w + 2 : kMinimumWidth;
  // A last line without "\n" of exactly 29 characters would otherwise wrap onto the prompt row.
  width = std::max(width, figures.longest_shown + 2);
  // A box never reaches past the screen: a line too long for it wraps, and the box is as high as the
  // wrapped text, so no line lands on the prompt row and no cell outside the box's inside is written.
  width = std::min(width, screen_cols);
  int height = std::min(text_rows(figures, width - 2) - 1 + extra_rows, screen_rows);
  WindowRect place = box_place(width, height);
  return BoxGeometry{place.col, place.row, width, height};
}

KeyCode msg_box(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  BoxText text(screen_bytes(), format, arguments);
  va_end(arguments);
  if (!text.ok()) {
    return platform::KC_NONE;
  }
  BoxGeometry box = box_geometry(text.view(), kBoxRows);
  Window* win = nullptr;
  bool open = open_box(&win, box, kMessageSlot, WIN_BLOCK | WIN_SHADOW | WIN_CLEAR);
  if (open) {
    print_text(text.view(), box);
    win_print(1, box.height - 2, "Press any key !", box.width, PRINT_PLAIN);
  }
  KeyCode key = getkey();
  if (open) {
    win_close(win);
  }
  return key;
}

int ask_yes_no(int default_yes, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  BoxText text(screen_bytes(), format, arguments);
  va_end(arguments);
  if (!text.ok()) {
    return 0;
  }
  cursor_shape(2);
  BoxGeometry box = box_geometry(text.view(), kBoxRows);
  Window* win = nullptr;
  bool open = open_box(&win, box, kQuestionSlot, WIN_SINGLE | WIN_SHADOW | WIN_CLEAR);
  if (open) {
    print_text(text.view(), box);
  }
  int answer = yes_no_loop(open ? win : nullptr, box, default_yes != 0);
  if (open) {
    win_close(win);
  }
  return answer;
}

int msg_open(Window** handle, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  BoxText text(screen_bytes(), format, arguments);
  va_end(arguments);
  if (text.ok()) {
    open_status(handle, text.view());
  }
  return 0;
}

void msg_close(Window* win) {
  if (win != nullptr) {
    win_close(win);
  }
}

void msg_flash(const char* format, ...) {
  char buffer[kFlashBytes] = {};
  std::va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  Window* win = nullptr;
  (void)msg_open(&win, "%s", buffer);
  sleep_ms(kFlashMilliseconds);
  msg_close(win);
}

KeyCode msg_bottom(int where, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  BoxText text(screen_bytes(), format, arguments);
  va_end(arguments);
  if (!text.ok()) {
    return platform::KC_NONE;
  }
  int width = std::clamp(measure_lines(text.view()).longest_shown, 1, screen_cols);
  const Window* under = where != BOTTOM_OF_SCREEN ? current_window : nullptr;
  WindowRect place = bottom_place(under, width);
  Window* win = nullptr;
  std::uint8_t attr = colour_slots[kBottomSlot];
  bool open = win_open(&win, place.col, place.row, width, 1, attr, attr, WIN_CLEAR, "") == 0;
  if (open) {
    win->place = [under, width] { return bottom_place(under, width); };
    win_print(1, 1, text.view(), width, PRINT_PLAIN);
  }
  KeyCode key = getkey();
  if (open) {
    win_close(win);
  }
  return key;
}

void win_printf_here(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  BoxText text(screen_bytes(), format, arguments);
  va_end(arguments);
  Window* win = current_window;
  if (!text.ok() || win == nullptr) {
    return;
  }
  // win_print takes window coordinates, which for an unframed window start at 1, not at 0.
  int adjust = win_framed(win) ? 0 : 1;
  win_print(win->cur_col + adjust, win->cur_row + adjust, text.view(), win->width, PRINT_PLAIN);
}

}  // namespace winlib
