// The editor's menu bar (File, Block, Line, Search) and its key table.
#include "editor/editor_commands.h"
#include "winlib/menu.h"

namespace editor {
namespace {

using platform::KeyCode;
using winlib::EntryList;
using winlib::MenuEntry;
using winlib::Pulldown;

// Function key codes are reached by counting on from KC_F1, so these constants rely on the codes
// being consecutive: F10 is KC_F1 + 9, and SHIFT_F10 counts the same way from KC_SHIFT_F1.
constexpr KeyCode F2 = platform::KC_F1 + 1;
constexpr KeyCode F3 = platform::KC_F1 + 2;
constexpr KeyCode F4 = platform::KC_F1 + 3;
constexpr KeyCode F7 = platform::KC_F1 + 6;
constexpr KeyCode F8 = platform::KC_F1 + 7;
constexpr KeyCode F10 = platform::KC_F1 + 9;
constexpr KeyCode SHIFT_F10 = platform::KC_SHIFT_F1 + 9;
// Control letters count from KC_CTRL_A by their place in the alphabet less one: F is the sixth
// letter, hence + 5, and S the nineteenth, hence + 18.
constexpr KeyCode CTRL_F = platform::KC_CTRL_A + 5;
constexpr KeyCode CTRL_I = platform::KC_CTRL_A + 8;
// Ctrl-I reaches the program only where the terminal tells it from Tab (the kitty keyboard protocol or
// modifyOtherKeys); Ctrl-N, which every terminal sends, runs the same search.
constexpr KeyCode CTRL_N = platform::KC_CTRL_A + 13;
constexpr KeyCode CTRL_S = platform::KC_CTRL_A + 18;

// The last value of an entry is the key code it stands for. dispatch passes the code that menu_bar
// returns to command_for, so an entry works only if its code also has a row in kKeyCommands. An
// entry with no key of its own, such as the shell, uses a CMD_ code.
constexpr MenuEntry file_entries[] = {
    {" ^Save                F2", nullptr, nullptr, nullptr, 200, F2},
    {" ^Exit                F3", nullptr, nullptr, nullptr, 201, F3},
    {" Save+E^xit           F4", nullptr, nullptr, nullptr, 202, F4},
    {" ^Rename              F7", nullptr, nullptr, nullptr, 203, F7},
    {" ^Load                F8", nullptr, nullptr, nullptr, 204, F8},
    {" ^Next File           F10", nullptr, nullptr, nullptr, 205, F10},
    {" ^Previous File       SHIFT F10 ", nullptr, nullptr, nullptr, 205, SHIFT_F10},
    {" ^Command Mode        ESC", nullptr, nullptr, nullptr, 206, platform::KC_ESC},
    {" S^hell", nullptr, nullptr, nullptr, 207, CMD_SHELL},
};

constexpr MenuEntry block_entries[] = {
    {" ^Copy            ALT_C", nullptr, nullptr, nullptr, 220, platform::KC_ALT_C},
    {" ^Delete          ALT_D", nullptr, nullptr, nullptr, 221, platform::KC_ALT_D},
    {" ^Move            ALT_M", nullptr, nullptr, nullptr, 222, platform::KC_ALT_M},
    {" ^Mark            ALT_L", nullptr, nullptr, nullptr, 223, platform::KC_ALT_L},
    {" ^Unmark          ALT_U", nullptr, nullptr, nullptr, 224, platform::KC_ALT_U},
    {" ^Write           ALT_W", nullptr, nullptr, nullptr, 225, platform::KC_ALT_W},
};

constexpr MenuEntry line_entries[] = {
    {" ^Delete Line          CTRL_BS ", nullptr, nullptr, nullptr, 230, platform::KC_CTRL_BACKSPACE},
    {" ^Paste Screenpuffer", nullptr, nullptr, nullptr, 231, CMD_PASTE_SCREEN},
    {" ^Go to line        ALT_G", nullptr, nullptr, nullptr, 232, platform::KC_ALT_G},
};

// The entry that ignores case carries CTRL_N although its label names both keys; the key table
// sends CTRL_I and CTRL_N to the same command.
constexpr MenuEntry search_entries[] = {
    {" ^Search (Sensitiv) CTRL_S ", nullptr, nullptr, nullptr, 240, CTRL_S},
    {" S^earch (Ignore) CTRL_I/N ", nullptr, nullptr, nullptr, 241, CTRL_N},
    {" Search ^Again      CTRL_F ", nullptr, nullptr, nullptr, 242, CTRL_F},
};

// These lists must stay above the pulldowns: objects in one source file are initialised in the
// order of their definition, and each pulldown takes the pointers of its list.
const EntryList file_list(file_entries);
const EntryList block_list(block_entries);
const EntryList line_list(line_entries);
const EntryList search_list(search_entries);

// The pulldowns cannot be const, because bar_pulldowns holds pointers to modifiable ones.
Pulldown file_pulldown = {0, 0, 0, 0, 0, "^File ", 0, nullptr, nullptr, file_list.pointers};
Pulldown block_pulldown = {0, 0, 0, 0, 0, " ^Block ", 0, nullptr, nullptr, block_list.pointers};
Pulldown line_pulldown = {0, 0, 0, 0, 0, " L^ine ", 0, nullptr, nullptr, line_list.pointers};
Pulldown search_pulldown = {0, 0, 0, 0, 0, " ^Search ", 0, nullptr, nullptr, search_list.pointers};
// The null pointer ends the list; a new pulldown goes in before it.
Pulldown* const bar_pulldowns[] = {&file_pulldown, &block_pulldown, &line_pulldown, &search_pulldown,
                                   nullptr};

struct KeyCommand {
  KeyCode key;
  EditorCommand command;
};

// The one place where a key is tied to its command, for keys pressed and menu entries chosen
// alike. The first row with a matching code wins, so a second row for the same key would not be
// reached.
constexpr KeyCommand kKeyCommands[] = {
    {platform::KC_UP, cursor_up},
    {platform::KC_DOWN, cursor_down},
    {platform::KC_PGUP, page_up},
    {platform::KC_PGDN, page_down},
    {platform::KC_HOME, line_home},
    {platform::KC_END, line_end},
    {platform::KC_CTRL_HOME, file_top},
    {platform::KC_CTRL_END, file_bottom},
    {platform::KC_TAB, tab_right},
    {platform::KC_SHIFT_TAB, tab_left},
    {platform::KC_ENTER, enter_key},
    {platform::KC_ESC, switch_mode},
    {platform::KC_CTRL_BACKSPACE, delete_line},
    {platform::KC_ALT_J, join_lines},
    {F2, save_file},
    {F3, close_file},
    {F4, save_and_close},
    {F7, rename_file},
    {F8, load_further},
    {F10, next_file},
    {SHIFT_F10, previous_file},
    {platform::KC_ALT_L, mark_block},
    {platform::KC_ALT_U, unmark_block},
    {platform::KC_ALT_C, copy_block},
    {platform::KC_ALT_M, move_block},
    {platform::KC_ALT_D, delete_block},
    {platform::KC_ALT_W, write_block},
    {CTRL_S, search_sensitive},
    {CTRL_I, search_ignoring_case},
    {CTRL_N, search_ignoring_case},
    {CTRL_F, search_again},
    {platform::KC_ALT_G, goto_line},
    {CMD_SHELL, shell},
    {CMD_PASTE_SCREEN, paste_screen},
};

}  // namespace

// One bar serves the whole program, so what the menu code keeps in it lasts from call to call. The
// width is set again on each call to follow the screen; the 80 below is replaced before a caller
// sees it.
winlib::MenuBar& editor_menu_bar(int width) {
  static winlib::MenuBar bar = {1, 1, 80, 0, 0, bar_pulldowns};
  bar.width = width;
  return bar;
}

// A key without a row gives a null pointer, which dispatch takes as nothing to do.
EditorCommand command_for(KeyCode key) {
  for (const KeyCommand& entry : kKeyCommands) {
    if (entry.key == key) {
      return entry.command;
    }
  }
  return nullptr;
}

}  // namespace editor
