// The question box with several answers.
#include "winlib/choice_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/terminal/cell_display.h"
#include "winlib/keyboard.h"
#include "winlib/memory.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"

namespace winlib {
namespace {

constexpr int kQuestionSlot = 4;
constexpr int kButtonSlot = 10;
constexpr int kBoxRows = 4;  // frame and the row of buttons, besides the text and a blank row
constexpr int kGap = 2;      // blanks between two buttons

// The formatted text in a buffer of screen_rows x screen_cols bytes from the allocation wrappers.
std::string format_text(const char* format, std::va_list arguments) {
  std::size_t size = static_cast<std::size_t>(screen_rows) * static_cast<std::size_t>(screen_cols);
  char* data = static_cast<char*>(mem_alloc(size, "W_PRINT", __LINE__));
  if (data == nullptr || size == 0) {
    mem_free(data);
    return {};
  }
  std::vsnprintf(data, size, format, arguments);
  std::string text(data);
  mem_free(data);
  return text;
}

// A button's text as shown, its blanks around it, without the hot-key mark.
int shown_width(const char* button) {
  std::string_view text(button);
  return platform::text_width(text) - (text.find('^') != std::string_view::npos ? 1 : 0) + 2;
}

// The hot letter of a button, in upper case; 0 when it has none.
char hot_letter(const char* button) {
  const char* mark = std::strchr(button, '^');
  if (mark == nullptr || mark[1] == '\0') {
    return 0;
  }
  char c = mark[1];
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

void draw_buttons(Window* win, std::span<const char* const> buttons, int row, int chosen) {
  std::uint8_t attr = win->attr;
  int col = 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    int width = shown_width(buttons[i]);
    win->attr = static_cast<int>(i) == chosen ? colour_slots[kButtonSlot] : attr;
    win_print(col, row, std::string(" ") + buttons[i] + " ", width, PRINT_PAD | PRINT_NO_WRAP);
    col += width + kGap;
  }
  win->attr = attr;
}

// The index of the button whose hot letter is `key`, else CHOICE_NONE.
int button_of_key(std::span<const char* const> buttons, KeyCode key) {
  if (key > 0xFF) {
    return CHOICE_NONE;
  }
  char letter = static_cast<char>(key);
  letter = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (letter != 0 && hot_letter(buttons[i]) == letter) {
      return static_cast<int>(i);
    }
  }
  return CHOICE_NONE;
}

}  // namespace

int ask_choice(std::span<const char* const> buttons, int preselected, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::string text = format_text(format, arguments);
  va_end(arguments);
  if (text.empty() || buttons.empty()) {
    return CHOICE_NONE;
  }
  int row_width = 1;
  for (const char* button : buttons) {
    row_width += shown_width(button) + kGap;
  }
  // The box is sized for the text, a blank line as wide as the row of buttons, and the buttons.
  BoxGeometry box =
      box_geometry(text + "\n" + std::string(static_cast<std::size_t>(row_width), ' '), kBoxRows);
  box.width = std::min(box.width, screen_cols);
  box.col = std::max((screen_cols - box.width) / 2, 1);
  Window* win = nullptr;
  std::uint8_t attr = colour_slots[kQuestionSlot];
  bool open = win_open(&win, box.col, box.row, box.width, box.height, attr, attr,
                       WIN_SINGLE | WIN_SHADOW | WIN_CLEAR, "") == 0;
  if (open) {
    win_print(1, 1, text, box.width, PRINT_PLAIN);
  }
  cursor_shape(2);
  int count = static_cast<int>(buttons.size());
  int chosen = std::clamp(preselected, 0, count - 1);
  int answer = CHOICE_NONE;
  for (;;) {
    if (open) {
      draw_buttons(win, buttons, box.height - 2, chosen);
    }
    KeyCode key = getkey();
    if (key == platform::KC_ESC) {
      break;
    }
    if (key == platform::KC_ENTER) {
      answer = chosen;
      break;
    }
    if (key == platform::KC_LEFT || key == platform::KC_RIGHT) {
      chosen = (chosen + (key == platform::KC_LEFT ? count - 1 : 1)) % count;
      continue;
    }
    answer = button_of_key(buttons, key);
    if (answer != CHOICE_NONE) {
      break;
    }
  }
  if (open) {
    win_close(win);
  }
  return answer;
}

}  // namespace winlib
