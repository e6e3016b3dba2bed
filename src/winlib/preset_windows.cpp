// The windows every screen of the application starts from: background, shell, work area and list.
#include "winlib/window.h"

namespace winlib {
namespace {

constexpr int kBackgroundSlot = 21;
constexpr int kWorkSlot = 2;
constexpr int kListSlot = 12;
constexpr std::uint8_t kShellAttr = 0x0E;

void close_preset(Window** handle) {
  if (*handle != nullptr) {
    win_close(*handle);
    *handle = nullptr;
  }
}

// The window follows the screen's size: `rect` gives its place for the screen of the moment.
void follow_screen(Window** handle, WindowRect (*rect)()) {
  if (*handle != nullptr) {
    (*handle)->place = rect;
  }
}

WindowRect whole_screen() {
  return {1, 1, screen_cols, screen_rows};
}

}  // namespace

void win_background(Window** handle) {
  *handle = nullptr;
  std::uint8_t attr = colour_slots[kBackgroundSlot];
  (void)win_open(handle, 1, 1, screen_cols, screen_rows, attr, attr, WIN_FILL, {});
  follow_screen(handle, whole_screen);
}

void win_shell_open(Window** handle) {
  *handle = nullptr;
  if (win_open(handle, 1, 1, screen_cols, screen_rows, kShellAttr, kShellAttr, 0, {}) == 0) {
    follow_screen(handle, whole_screen);
    cursor_set(0, 0);  // the top-left cell, where the shell's output starts
    cursor_shape(0);
  }
}

void win_shell_close(Window** handle) {
  close_preset(handle);
}

void win_work_open(Window** handle) {
  *handle = nullptr;
  std::uint8_t attr = colour_slots[kWorkSlot];
  (void)win_open(handle, 1, 2, screen_cols, screen_rows - 2, attr, attr, WIN_CLEAR, {});
  follow_screen(handle, [] { return WindowRect{1, 2, screen_cols, screen_rows - 2}; });
}

void win_work_close(Window** handle) {
  close_preset(handle);
}

void win_list_open(Window** handle, std::string_view title) {
  *handle = nullptr;
  std::uint8_t attr = colour_slots[kListSlot];
  (void)win_open(handle, 2, 3, screen_cols - 2, screen_rows - 3, attr, attr,
                 WIN_SINGLE | WIN_SHADOW | WIN_CLEAR, title);
  follow_screen(handle, [] { return WindowRect{2, 3, screen_cols - 2, screen_rows - 3}; });
}

void win_list_close(Window** handle) {
  close_preset(handle);
}

}  // namespace winlib
