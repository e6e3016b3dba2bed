// A message in a box that waits for a key.
#include "app/message.h"

#include <algorithm>
#include <string>
#include <vector>

#include "winlib/colour_names.h"
#include "winlib/keyboard.h"
#include "winlib/window.h"

namespace app {

void show_message(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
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
