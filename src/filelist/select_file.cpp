// The file select dialog: a private file list in its own windows, walked with the list's keys, with a
// typed name, a mask and drive changes, and the entry drive and directory restored at the end.
#include "filelist/select_file.h"

#include <string>

#include "filelist/file_list.h"
#include "filelist/file_list_display.h"
#include "filelist/list_cursor.h"
#include "filelist/read_directory.h"
#include "platform/files/dir_search.h"
#include "platform/files/drives.h"
#include "platform/files/typed_path.h"
#include "winlib/colour_names.h"
#include "winlib/general_services.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace filelist {
namespace {

using platform::KeyCode;

constexpr const char* kKeyHelp = "    TAB for filename, SPACE, Mas^k, CTRL-^Key      ";
// Longest name the TAB field takes; edit_field gets this limit apart from the visible width, which
// type_name derives from the window.
constexpr int kNameLength = 98;
constexpr int kMaskLength = 14;
// Column width next_view sets whenever SPACE comes round to the brief view. The width passed to
// select_file therefore holds only until the view is first cycled.
constexpr int kBriefWidth = 15;

// The dialog's windows, closed in reverse order of opening.
class DialogWindows {
 public:
  DialogWindows() {
    std::uint8_t background = winlib::colour_slots[winlib::COL_BACKGROUND];
    std::uint8_t message = winlib::colour_slots[winlib::COL_MESSAGE_WINDOW];
    std::uint8_t pulldown = winlib::colour_slots[winlib::COL_PULLDOWN];
    (void)winlib::win_open(&frame, 7, 2, 56, 23, background, background, 0x1A, " Auswahl ");
    (void)winlib::win_open(&name, 10, 21, 49, 1, message, message, 0x1A, "");
    (void)winlib::win_open(&help, 10, 23, 49, 2, pulldown, pulldown, 0x12, "");
    // win_print names no window, so the help text has to be printed here, while the help window is
    // the latest one opened and before the list window follows it.
    winlib::win_print(1, 1, kKeyHelp, 47, winlib::PRINT_PLAIN);
    (void)winlib::win_open(&list, 10, 3, 50, 17, message, message, 0x1A, " Files ");
  }
  ~DialogWindows() {
    // A window that did not open is still null from its initialiser and is skipped.
    for (winlib::Window* win : {list, help, name, frame}) {
      if (win != nullptr) {
        winlib::win_close(win);
      }
    }
  }
  // A copy would hold the same window pointers and close them a second time.
  DialogWindows(const DialogWindows&) = delete;
  DialogWindows& operator=(const DialogWindows&) = delete;

  winlib::Window* frame = nullptr;
  winlib::Window* name = nullptr;
  winlib::Window* help = nullptr;
  winlib::Window* list = nullptr;
};

// State shared by the key handlers and the loop in select_file. Handlers only raise flags:
// `reread` asks the loop for a new listing, `done` ends it, and `chosen` tells a picked or typed
// name from leaving with Esc.
struct Dialog {
  FileListPtr list;
  // Refers to the caller's string, so a mask changed in the dialog stays changed after it closes,
  // even when the user leaves with Esc.
  std::string& mask;
  bool reread = false;
  bool done = false;
  bool chosen = false;
  // The result from either route: the full path built by enter, or the name entered in type_name.
  std::string typed;
};

std::string current_dir() {
  std::string dir;
  (void)platform::current_directory(0, dir);
  return dir;
}

// A root directory already ends in a backslash and must not get a second one: "C:\" and "a.txt"
// give "C:\a.txt", while "C:\src" gives "C:\src\a.txt".
std::string joined(const std::string& dir, const std::string& name) {
  return dir.ends_with('\\') ? dir + name : dir + "\\" + name;
}

// Lists the current directory under the current mask. The cursor goes back to the head of the
// chain and to cell 1,1, since its former position belonged to the previous listing.
void read_and_draw(Dialog& dialog) {
  FileList& list = *dialog.list;
  std::string dir = current_dir();
  // std::string::copy writes no terminator, so the next line adds one. A path longer than
  // PATH_BUFFER - 1 is cut there, leaving room for the zero.
  dir.copy(list.path, PATH_BUFFER - 1);
  list.path[std::min(dir.size(), PATH_BUFFER - 1)] = '\0';
  (void)read_directory(list.head_ref, dialog.mask.c_str(), list);
  list.cursor = *list.head_ref;
  list.cursor_index = 0;
  list.cursor_x = 1;
  list.cursor_y = 1;
  limit_col_width(list);
  draw_page(list.cursor, 1, 1, list);
  // Left set, this would make the loop read the directory again after every key.
  dialog.reread = false;
}

// Redraws just the entry under the cursor, with or without highlight. An empty list or a
// placeholder under the cursor has nothing to draw.
void draw_cursor(const Dialog& dialog, int highlight) {
  const FileList& list = *dialog.list;
  if (list.cursor == nullptr || !is_real(*list.cursor)) {
    return;
  }
  winlib::Window* caller = winlib::current_window;
  // The list window is current only during the drawing; the caller's window is put back so that
  // later output still goes there.
  winlib::current_window = list.window;
  draw_entry(list.cursor, list.cursor_x, list.cursor_y, list.col_width_draw, list.window->attr, highlight,
             list);
  winlib::current_window = caller;
}

// The result is not looked at: read_and_draw asks for the current directory afresh, so the list
// shows wherever the change really led.
void change_to(Dialog& dialog, const std::string& path) {
  (void)platform::change_directory(path);
  dialog.reread = true;
}

// Enter on a directory steps into it and keeps the dialog open; on a file it stores the full path
// and ends the dialog.
void enter(Dialog& dialog) {
  const ListEntry* node = dialog.list->cursor;
  if (node == nullptr || !is_real(*node) || node->info == nullptr || node->info->name == nullptr) {
    return;
  }
  std::string dir = current_dir();
  if ((node->info->attr & platform::FILE_DIRECTORY) != 0) {
    change_to(dialog, joined(dir, node->info->name));
    return;
  }
  dialog.typed = joined(dir, node->info->name);
  dialog.chosen = true;
  dialog.done = true;
}

void type_name(Dialog& dialog, winlib::Window* name_window) {
  winlib::Window* caller = winlib::current_window;
  winlib::win_select(name_window);
  std::string typed;
  int pos = 0;
  winlib::insert_on();
  KeyCode key = winlib::edit_field(1, 1, typed, name_window->width - 2, kNameLength, 2, pos);
  winlib::insert_off();
  winlib::cursor_shape(2);
  // Blanks the field while its window is still selected; win_field names no window, so this must
  // come before the caller's window returns.
  winlib::win_field("", 1, 1, name_window->width - 3, winlib::FIELD_PAD);
  winlib::win_select(caller);
  // Any other closing key, or Enter on an empty field, goes back to the list with nothing chosen.
  if (key == platform::KC_ENTER && !typed.empty()) {
    dialog.typed = platform::os2_typed_path(typed);
    dialog.chosen = true;
    dialog.done = true;
  }
}

void edit_mask(Dialog& dialog) {
  const winlib::Window* win = dialog.list->window;
  // Editing works on a copy, so leaving the prompt without Enter keeps the old mask.
  std::string text = dialog.mask;
  if (winlib::edit_prompt(text, "Mask :", win->x + 1 + 10, win->y + 1 + 10, 20, kMaskLength) !=
      platform::KC_ENTER) {
    return;
  }
  // Trims blanks at both ends: in "  *.c " the first other character is at 2 and the last at 4, so
  // 3 characters are kept. Blanks alone give an empty text, which becomes "*.*" below.
  std::size_t first = text.find_first_not_of(' ');
  text =
      first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.empty()) {
    text = "*.*";
  } else if (dialog.list->keep_case == 0) {
    for (char& c : text) {
      c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
  }
  dialog.mask = text;
  dialog.reread = true;
}

void next_view(Dialog& dialog) {
  FileList& list = *dialog.list;
  // The view must change first, because the column width below depends on the new one: fixed for
  // brief, nearly the whole window for the others.
  cycle_view(list);
  bool brief = (list.flags & VIEW_MASK) == VIEW_BRIEF;
  list.col_width = static_cast<std::int16_t>(brief ? kBriefWidth : list.win_width - 4);
  limit_col_width(list);
  // A new column width moves entries to other cells, so the cursor cell is worked out again from
  // its index before the page is drawn.
  place_cursor(list, list.cursor_index);
  draw_page(first_shown(list.cursor, list), 1, 1, list);
}

void select_drive(Dialog& dialog, KeyCode key) {
  // Counts drives from 1: Ctrl-C is two past Ctrl-A, giving 3, and 'A' + 3 - 1 is 'C'.
  int drive = static_cast<int>(key - platform::KC_CTRL_A) + 1;
  if (!platform::drive_exists(static_cast<char>('A' + drive - 1))) {
    return;
  }
  int previous = 0;
  int count = 0;
  // Only a zero result leads to a new listing; otherwise the old one stays. The two output values
  // are not used.
  if (winlib::drive_ready(drive, previous, count) == 0) {
    dialog.reread = true;
  }
}

// One key of the dialog.
void handle_key(Dialog& dialog, const DialogWindows& windows, KeyCode key) {
  FileList& list = *dialog.list;
  // Enter, Backspace and Tab are tested ahead of the Ctrl-letter range, so they keep their own
  // meaning even if a key code falls inside it.
  if (key == platform::KC_ENTER) {
    enter(dialog);
  } else if (key == platform::KC_BACKSPACE) {
    change_to(dialog, "..");
  } else if (key == platform::KC_CTRL_BACKSPACE) {
    change_to(dialog, "\\");
  } else if (key == platform::KC_TAB) {
    type_name(dialog, windows.name);
  } else if (key == 'K' || key == 'k') {
    edit_mask(dialog);
  } else if (key == platform::KC_SPACE) {
    next_view(dialog);
  } else if (key >= platform::KC_CTRL_A && key < platform::KC_CTRL_A + 26) {
    select_drive(dialog, key);
  } else if (key == platform::KC_ESC) {
    dialog.done = true;
  } else if (key == platform::KC_UP || key == platform::KC_DOWN || key == platform::KC_LEFT ||
             key == platform::KC_RIGHT || key == platform::KC_PGUP || key == platform::KC_PGDN ||
             key == platform::KC_HOME || key == platform::KC_END) {
    // True means the shown page must be redrawn; otherwise the loop's own cursor drawing is
    // enough.
    if (move_list_cursor(list, key)) {
      draw_page(first_shown(list.cursor, list), 1, 1, list);
    }
  } else {
    winlib::beep(3000, 1);
  }
}

// Keeps the text behind the returned pointer alive after the dialog's locals are gone.
std::string result_text;

}  // namespace

const char* select_file(int col_width, std::string& mask) {
  winlib::cursor_shape(2);
  std::string entry_dir = current_dir();
  DialogWindows windows;
  // Declared after `windows`, so it is destroyed first and the list is gone before the window it
  // points to closes.
  Dialog dialog{create_file_list(KIND_SINGLE), mask, false, false, false, {}};
  if (!dialog.list || windows.list == nullptr) {
    return nullptr;
  }
  FileList& list = *dialog.list;
  list.window = windows.list;
  list.flags = VIEW_BRIEF;
  list.col_width = static_cast<std::int16_t>(col_width);
  // The same rectangle the list window was opened with; the two must be changed together.
  apply_layout(list, {10, 3, 50, 17, 0x1A}, 17);
  read_and_draw(dialog);
  while (!dialog.done) {
    draw_cursor(dialog, 1);
    KeyCode key = winlib::getkey();
    // The highlight comes off before the key is handled, since the handler may move the cursor or
    // replace the list.
    draw_cursor(dialog, 0);
    handle_key(dialog, windows, key);
    if (dialog.reread && !dialog.done) {
      read_and_draw(dialog);
    }
  }
  // The first character of the saved path is its drive letter. The drive is selected back, if it
  // changed, before the directory is set.
  if (!entry_dir.empty()) {
    if (platform::current_drive_letter() != entry_dir[0]) {
      (void)platform::select_drive(entry_dir[0]);
    }
    (void)platform::change_directory(entry_dir);
  }
  result_text = dialog.chosen ? dialog.typed : std::string();
  return result_text.empty() ? nullptr : result_text.c_str();
}

}  // namespace filelist
