// The user pulldown menu: building the menu from the definition, and running an entry.
#include "setup/user_menu.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/drives.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "setup/setup_names.h"
#include "setup/setup_services.h"
#include "setup/user_menu_file.h"
#include "winlib/colour_names.h"
#include "winlib/line_editor.h"
#include "winlib/menu.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/shared_file.h"
#include "winlib/window.h"

namespace setup {
namespace {

constexpr int PROMPT_OFFSET = 10;  // columns right of and rows below the current window's corner
constexpr int PARAMETER_WIDTH = 40;
constexpr int PARAMETER_LENGTH = 79;         // an 80-byte buffer
constexpr std::uint8_t ENTRY_WINDOW = 0x1A;  // single-line frame, shadow, interior cleared
constexpr int SMALLEST_WINDOW = 3;           // a frame around one cell

// The menu's tables while it is open: one item per entry, ended by a null pointer.
struct UserMenu {
  explicit UserMenu(UserMenuDefinition read) : definition(std::move(read)) {
    for (UserEntry& entry : definition.entries) {
      items.push_back({entry.text.c_str(), user_menu_run, nullptr, &entry, 0, 0});
    }
    for (const winlib::MenuEntry& item : items) {
      list.push_back(&item);
    }
    list.push_back(nullptr);
  }
  UserMenuDefinition definition;
  std::vector<winlib::MenuEntry> items;
  std::vector<const winlib::MenuEntry*> list;
};

int clamped(int value, int low, int high) {
  return std::clamp(value, low, std::max(low, high));
}

// Places the pulldown so that it stays on the screen, however large the file's numbers.
winlib::Pulldown placed_pulldown(const UserMenu& menu) {
  const UserMenuDefinition& definition = menu.definition;
  int inner = clamped(definition.xwidth, 0, winlib::screen_cols - 2);
  for (const UserEntry& entry : definition.entries) {
    inner = std::max(inner, platform::text_width(entry.text));
  }
  int width = std::min(inner, winlib::screen_cols - 2) + 2;
  int height = static_cast<int>(definition.entries.size()) + 2;
  winlib::Pulldown pulldown = {};
  pulldown.col = clamped(definition.xpos, 1, winlib::screen_cols - width);
  pulldown.row = clamped(definition.ypos, 1, winlib::screen_rows - height);
  pulldown.min_width = clamped(definition.xwidth, 0, winlib::screen_cols - 2);
  pulldown.title = definition.title.c_str();
  pulldown.show_title = definition.title.empty() ? 0 : 1;
  pulldown.entries = menu.list.data();
  return pulldown;
}

// One message for all damaged lines, whatever their number: the first of them, where it is and how
// many there are.
void show_errors(const UserMenuDefinition& definition) {
  std::string message = damaged_lines_message(definition);
  if (!message.empty()) {
    (void)winlib::msg_box("%s", message.c_str());
  }
}

// The drive and directory that were current when the menu opened come back after it.
class KeepDirectory {
 public:
  KeepDirectory() { (void)platform::current_directory(0, directory_); }
  ~KeepDirectory() {
    if (directory_.size() >= 2) {
      (void)platform::select_drive(directory_[0]);
      (void)platform::change_directory(directory_);
    }
  }
  KeepDirectory(const KeepDirectory&) = delete;
  KeepDirectory& operator=(const KeepDirectory&) = delete;

 private:
  std::string directory_;
};

bool ask_parameter(std::string& parameter) {
  int col = PROMPT_OFFSET + 1;
  int row = PROMPT_OFFSET + 1;
  if (winlib::current_window != nullptr) {
    col += winlib::current_window->x;
    row += winlib::current_window->y;
  }
  return winlib::edit_prompt(parameter, PARAMETER_PROMPT, col, row, PARAMETER_WIDTH, PARAMETER_LENGTH) ==
         platform::KC_ENTER;
}

// The entry's own window, kept on the screen.
winlib::Window* open_entry_window(const UserEntry& entry) {
  int col = clamped(entry.window_col, 1, winlib::screen_cols - SMALLEST_WINDOW + 1);
  int row = clamped(entry.window_row, 1, winlib::screen_rows - SMALLEST_WINDOW + 1);
  int width = clamped(entry.window_width, SMALLEST_WINDOW, winlib::screen_cols - col + 1);
  int height = clamped(entry.window_height, SMALLEST_WINDOW, winlib::screen_rows - row + 1);
  winlib::Window* win = nullptr;
  if (winlib::win_open(&win, col, row, width, height, winlib::colour_slots[winlib::COL_MAIN_WINDOW],
                       winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME], ENTRY_WINDOW, "") != 0) {
    return nullptr;
  }
  return win;
}

// The output window of an entry that runs in the program's screen without a window of its own: the
// list area of the screen, as the command line's output has, never the menu's narrow box.
winlib::Window* open_output_window(const UserEntry& entry) {
  std::string title;
  for (char c : entry.text) {
    if (c != '^') {
      title += c;
    }
  }
  winlib::Window* win = nullptr;
  if (winlib::win_open(&win, 1, 3, winlib::screen_cols, winlib::screen_rows - 5,
                       winlib::colour_slots[winlib::COL_MAIN_WINDOW],
                       winlib::colour_slots[winlib::COL_MAIN_WINDOW_FRAME], ENTRY_WINDOW,
                       title.empty() ? "" : " " + title + " ") != 0) {
    return nullptr;
  }
  return win;
}

}  // namespace

int user_menu_show(std::string_view path, int flag) {
  std::string name = flag == 0 ? with_extension(path, "DAT") : std::string(path);
  platform::Stream file = winlib::shared_fopen(name, "r");
  if (!file.is_open()) {
    (void)winlib::msg_box(FILE_OPEN_ERROR, name.c_str());
    return -1;
  }
  UserMenu menu(read_user_menu(file.get()));
  bool failed = std::ferror(file.get()) != 0;
  (void)winlib::shared_fclose(file);
  if (failed) {
    // A file that could not be read to its end is not shown as a menu with entries missing.
    (void)winlib::msg_box(FILE_OPEN_ERROR, name.c_str());
    return -1;
  }
  show_errors(menu.definition);
  winlib::Pulldown pulldown = placed_pulldown(menu);
  KeepDirectory kept;
  (void)winlib::menu_pull(&pulldown, nullptr);
  return 0;
}

int user_menu_run(void* argument) {
  const auto* entry = static_cast<const UserEntry*>(argument);
  if (entry == nullptr || !entry->has_command) {
    return 0;  // an entry without a command is listed but runs nothing
  }
  std::string parameter;
  if (entry->parameter == 1 && !ask_parameter(parameter)) {
    return 0;
  }
  winlib::Window* win = entry->window == 1 ? open_entry_window(*entry) : nullptr;
  if (win == nullptr && entry->swap != 1) {
    win = open_output_window(*entry);
  }
  if (entry->cursor == 1) {
    winlib::cursor_shape(0);
  }
  if (setup_services().run_command_list != nullptr) {
    setup_services().run_command_list(entry->command.c_str(), parameter.c_str(), entry->swap == 1 ? 1 : 0,
                                      entry->wait == 1 ? 1 : 0);
  }
  if (win != nullptr) {
    winlib::win_close(win);
  }
  if (entry->cursor == 1) {
    winlib::cursor_shape(2);
  }
  return 0;
}

}  // namespace setup
