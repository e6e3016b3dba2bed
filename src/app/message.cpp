// A message in a box that waits for a key.
#include "app/message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace app {

// Shows small boxes over the screen and waits for keys: a message of several lines, a question
// answered by one key, and a one-line text prompt. Each function remembers the current window,
// opens its box, and selects the earlier window again after closing it. When the box cannot be
// opened, show_message returns without waiting, but the other two still read their keys and give
// an answer.
void show_message(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The start may equal the size: an empty text gives one empty line, and "a\n" gives two lines,
  // the second empty.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  int width = 0;
  for (const std::string& line : lines) {
    width = std::max(width, static_cast<int>(line.size()));
  }
  // A longest line of 20 gives a box 24 wide, and win_print below is limited to 21 cells; wider
  // texts stop at the screen's width.
  width = std::min(width + 4, winlib::screen_cols);
  int height = static_cast<int>(lines.size()) + 2;
  winlib::Window* box = nullptr;
  std::uint8_t colour = winlib::colour_slots[winlib::COL_MESSAGE_WINDOW];
  winlib::Window* previous = winlib::current_window;
  if (winlib::win_open(&box, (winlib::screen_cols - width) / 2 + 1, winlib::screen_rows / 2 - 1, width, height,
                       colour, colour, winlib::WIN_DOUBLE | winlib::WIN_SHADOW | winlib::WIN_CLEAR, "") != 0) {
    return;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    winlib::win_print(2, static_cast<int>(i) + 1, lines[i], width - 3, winlib::PRINT_PLAIN);
  }
  (void)winlib::getkey();
  winlib::win_close(box);
  winlib::win_select(previous);
}

}  // namespace app

namespace app {
namespace {

// Opens a one-line box of `width` cells at (col, row) in `colour`; the caller closes it.
winlib::Window* open_box(int col, int row, int width, std::uint8_t colour) {
  winlib::Window* box = nullptr;
  // Columns count from 1, so at column 71 of 80 there is room for 10 cells.
  width = std::min(width, winlib::screen_cols - col + 1);
  if (winlib::win_open(&box, col, row, width, 3, colour, colour,
                       winlib::WIN_DOUBLE | winlib::WIN_SHADOW | winlib::WIN_CLEAR, "") != 0) {
    return nullptr;
  }
  return box;
}

}  // namespace

// Returns the typed character in upper case, the default for Enter, and 0 for Esc or a key that is
// no plain character. Characters other than Y and N come back too, so the caller has to compare.
char ask_yes_no(std::string_view question, bool default_yes) {
  winlib::Window* previous = winlib::current_window;
  // The added 12 covers the six characters of the [Y/n] hint, the frame and some space.
  int width = static_cast<int>(question.size()) + 12;
  winlib::Window* box = open_box((winlib::screen_cols - width) / 2 + 1, winlib::screen_rows / 2 - 1, width,
                                 winlib::colour_slots[winlib::COL_QUESTION_WINDOW]);
  if (box != nullptr) {
    winlib::win_print(1, 1, std::string(question) + (default_yes ? " [Y/n]" : " [y/N]"), width - 2,
                      winlib::PRINT_PLAIN);
  }
  platform::KeyCode key = winlib::getkey();
  if (box != nullptr) {
    winlib::win_close(box);
  }
  winlib::win_select(previous);
  if (key == platform::KC_ENTER) {
    return default_yes ? 'Y' : 'N';
  }
  if (key == platform::KC_ESC || !platform::is_char_key(key) || key > 0x7E) {
    return 0;
  }
  char c = static_cast<char>(key);
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool prompt_text(std::string_view prompt, int col, int row, int width, int max_length, std::string& text) {
  winlib::Window* previous = winlib::current_window;
  int prompt_length = static_cast<int>(prompt.size());
  winlib::Window* box = open_box(col, row, prompt_length + width + 4, winlib::colour_slots[winlib::COL_LINEEDITOR]);
  // Editing works on a copy, so Esc leaves the caller's text untouched.
  std::string edited = text;
  bool accepted = false;
  for (;;) {
    if (box != nullptr) {
      // A text longer than the field shows its end, where typing happens: with a width of 10, the
      // last 10 of 15 bytes.
      std::string shown = edited.size() > static_cast<std::size_t>(width)
                              ? edited.substr(edited.size() - static_cast<std::size_t>(width))
                              : edited;
      winlib::win_field(std::string(prompt) + " " + shown, 1, 1, prompt_length + width, winlib::FIELD_PAD);
    }
    platform::KeyCode key = winlib::getkey();
    if (key == platform::KC_ENTER || key == platform::KC_ESC) {
      accepted = key == platform::KC_ENTER;
      break;
    }
    if (key == platform::KC_BACKSPACE) {
      // Removes a whole UTF-8 character: first the continuation bytes (10xxxxxx), then the leading
      // byte below. For C3 A9 that is A9, then C3; an ASCII character skips this loop.
      while (!edited.empty() && (static_cast<unsigned char>(edited.back()) & 0xC0) == 0x80) {
        edited.pop_back();
      }
      if (!edited.empty()) {
        edited.pop_back();
      }
    } else if (key >= 0x20 && key <= 0x7E && static_cast<int>(edited.size()) < max_length) {
      // The limit counts bytes. Once it is reached further characters are ignored, while
      // Backspace, Enter and Esc still work.
      edited += static_cast<char>(key);
    }
  }
  if (box != nullptr) {
    winlib::win_close(box);
  }
  winlib::win_select(previous);
  if (accepted) {
    text = edited;
  }
  return accepted;
}

}  // namespace app
