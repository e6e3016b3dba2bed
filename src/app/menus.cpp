// The tables of the file-list screen's menu bar and pulldowns, and the actual-or-selected question.
#include "app/menus.h"

#include "filelist/file_list.h"
#include "setup/setup_menu.h"
#include "winlib/menu.h"
#include "winlib/screen.h"

namespace app {
namespace {

using platform::KeyCode;
using winlib::EntryList;
using winlib::MenuEntry;
using winlib::Pulldown;

// Holds the tables behind the menu bar and settles whether a command means the actual file or the
// selected ones. Entries of the first three pulldowns yield a code, which the main loop passes
// through choose_target before it is dispatched; Setup entries call setup_command instead and
// yield 0. The entry tables are constant, while the pulldowns and the bar are writable, because
// positions and width are filled in at run time. This assertion ties two separately declared
// constants together, so that changing one alone stops the build.
static_assert(CMD_DISPLAY_MODE == setup::DISPLAY_MODE_COMMAND);

// Counts on the function keys having consecutive codes: F4 is KC_F1 + 3 and Shift-F5 is
// KC_SHIFT_F1 + 4.
constexpr KeyCode F2 = platform::KC_F1 + 1;
constexpr KeyCode F3 = platform::KC_F1 + 2;
constexpr KeyCode F4 = platform::KC_F1 + 3;
constexpr KeyCode SHIFT_F2 = platform::KC_SHIFT_F1 + 1;
constexpr KeyCode SHIFT_F3 = platform::KC_SHIFT_F1 + 2;
constexpr KeyCode SHIFT_F5 = platform::KC_SHIFT_F1 + 4;

// The last two values are the help topic and the code the entry yields. 'r', 'k' and Esc are
// ordinary keys, so those entries act as if the key had been typed. The letter after ^ differs
// within a pulldown: Copy has C, so Copy with Subdir. uses o.
constexpr MenuEntry file_entries[] = {
    {" ^Attribute", nullptr, nullptr, nullptr, 61, CMD_ATTRIBUTE},
    {" ^Edit", nullptr, nullptr, nullptr, 72, CMD_EDIT},
    {" ^Filefind ", nullptr, nullptr, nullptr, 402, CMD_FILE_FIND},
    {" ^Copy", nullptr, nullptr, nullptr, 62, CMD_COPY},
    {" C^opy with Subdir.", nullptr, nullptr, nullptr, 73, CMD_COPY_TREE},
    {" ^Delete", nullptr, nullptr, nullptr, 63, CMD_DELETE},
    {" Tras^h", nullptr, nullptr, nullptr, TRASH_LIST_TOPIC, CMD_TRASH_LIST},
    {" ^Move", nullptr, nullptr, nullptr, 71, CMD_MOVE},
    {" ^Rename", nullptr, nullptr, nullptr, 68, 'r'},
    {" ^Text Search ", nullptr, nullptr, nullptr, 64, CMD_TEXT_SEARCH},
    {" File Mas^k", nullptr, nullptr, nullptr, 66, 'k'},
    {" ^Shell", nullptr, nullptr, nullptr, 50, CMD_SHELL},
    {" A^bout MORVANE", nullptr, nullptr, nullptr, ABOUT_TOPIC, CMD_ABOUT},
    {" ^Quit Program", nullptr, nullptr, nullptr, 60, platform::KC_ESC},
};

// These entries yield the very function keys named in their texts, so a changed code needs its
// text changed as well.
constexpr MenuEntry directory_entries[] = {
    {" ^Directory Size               F2 ", nullptr, nullptr, nullptr, 74, F2},
    {" ^All Directory Sizes    SHIFT_F2 ", nullptr, nullptr, nullptr, 76, SHIFT_F2},
    {" ^Refresh Directory            F3 ", nullptr, nullptr, nullptr, 75, F3},
    {" ^Change Display Mode    SHIFT_F3 ", nullptr, nullptr, nullptr, 79, SHIFT_F3},
    {" ^Next File List               F4 ", nullptr, nullptr, nullptr, 77, F4},
    {" ^Make Directory         SHIFT_F5 ", nullptr, nullptr, nullptr, 78, SHIFT_F5},
};

// None of these codes stands in TARGETS, so choose_target passes them on unchanged, whether files
// are selected or not.
constexpr MenuEntry special_entries[] = {
    {" ^Compare Files", nullptr, nullptr, nullptr, 400, CMD_COMPARE},
    {" ^File Differences ", nullptr, nullptr, nullptr, 401, CMD_DIFFERENCES},
    {" Command ^Recursive", nullptr, nullptr, nullptr, 404, CMD_COMMAND_TREE},
    {" ^Text Search Recursive", nullptr, nullptr, nullptr, 405, CMD_SEARCH_TREE},
    {" ^Split File", nullptr, nullptr, nullptr, 406, CMD_SPLIT},
    {" ^Build File", nullptr, nullptr, nullptr, 407, CMD_BUILD},
};

// The Setup commands the entries pass to the Setup handler.
const int SETUP_PAGES[] = {setup::SETUP_EDITOR,         setup::SETUP_VIEW,
                           setup::SETUP_WORDPROCESSING, setup::SETUP_FILE_DIFFERENCES,
                           setup::SETUP_COLORS,         setup::SETUP_SORT,
                           setup::SETUP_DARK_SCREEN,    setup::SETUP_USERLEVEL,
                           setup::SETUP_PREFERENCES,    setup::SETUP_FUNCTION_KEYS,
                           setup::SETUP_DISPLAY_MODE,   setup::SETUP_LIVE_LISTS,
                           setup::SETUP_TRASH,          setup::SETUP_SAVE};

// The entry's argument is a void*, hence the cast; the table itself is const, so a handler may
// only read through the pointer.
void* page(int index) {
  return const_cast<int*>(&SETUP_PAGES[index]);
}

// The page numbers are positions in SETUP_PAGES: page(4) is SETUP_COLORS. A value inserted there
// shifts all later ones, so both tables have to change together. The code 0 leaves the main loop
// nothing to dispatch.
const MenuEntry setup_entries[] = {
    {" ^Editor ", setup::setup_command, nullptr, page(0), 100, 0},
    {" ^View ", setup::setup_command, nullptr, page(1), 101, 0},
    {" ^Wordprocessing", setup::setup_command, nullptr, page(2), 102, 0},
    {" F^ile Differences", setup::setup_command, nullptr, page(3), 104, 0},
    {" ^Colors", setup::setup_command, nullptr, page(4), 107, 0},
    {" S^ort", setup::setup_command, nullptr, page(5), 109, 0},
    {" Da^rk Screen", setup::setup_command, nullptr, page(6), 110, 0},
    {" ^Userlevel", setup::setup_command, nullptr, page(7), 111, 0},
    {" ^Preferences", setup::setup_command, nullptr, page(8), 113, 0},
    {" ^Function Keys", setup::setup_command, nullptr, page(9), 112, 0},
    {" Display ^Mode", setup::setup_command, nullptr, page(10), 114, 0},
    {" ^Live Lists", setup::setup_command, nullptr, page(11), LIVE_LISTS_TOPIC, 0},
    {" ^Trash", setup::setup_command, nullptr, page(12), TRASH_SETUP_TOPIC, 0},
    {" ^Save Setup ", setup::setup_command, nullptr, page(13), 108, 0},
};

// The lists stand before the pulldowns because objects in one file are initialised in the order of
// their definitions, and each pulldown takes `pointers` from its list.
const EntryList file_list(file_entries);
const EntryList directory_list(directory_entries);
const EntryList special_list(special_entries);
const EntryList setup_list(setup_entries);

// Column and row are set under each title by the menu engine.
Pulldown file_pulldown = {0, 0, 0, 0, 0, " ^File", 0, nullptr, nullptr, file_list.pointers};
Pulldown directory_pulldown = {0, 0, 0, 0, 0, " Di^rectory", 0, nullptr, nullptr, directory_list.pointers};
Pulldown special_pulldown = {0, 0, 0, 0, 0, " ^Special ", 0, nullptr, nullptr, special_list.pointers};
Pulldown setup_pulldown = {0, 0, 0, 0, 0, " Se^tup", 0, nullptr, nullptr, setup_list.pointers};
Pulldown* const bar_pulldowns[] = {&file_pulldown, &directory_pulldown, &special_pulldown, &setup_pulldown,
                                   nullptr};
winlib::MenuBar menu_bar = {1, 1, 80, 0, 0, bar_pulldowns};

// 'A' and 'S' are only answers for choose_target, which turns them into the real key.
constexpr MenuEntry target_entries[] = {
    {" ^Actual File ", nullptr, nullptr, nullptr, 0, 'A'},
    {" ^Select Files ", nullptr, nullptr, nullptr, 0, 'S'},
};
const EntryList target_list(target_entries);
Pulldown target_pulldown = {0, 0, 0, 0, 0, "", 0, nullptr, nullptr, target_list.pointers};

// The commands that work on the actual file or on the selected files, with both keys.
struct TargetKeys {
  KeyCode command;
  KeyCode actual;
  KeyCode selected;
};
// A command belongs here once, since choose_target stops at the first match. CMD_COPY, for
// example, becomes 'c' for the actual file and Alt-C for the selected ones; a command without a
// row goes on as its own code.
constexpr TargetKeys TARGETS[] = {
    {CMD_ATTRIBUTE, 'a', platform::KC_ALT_A}, {CMD_EDIT, 'e', platform::KC_ALT_E},
    {CMD_COPY, 'c', platform::KC_ALT_C},      {CMD_DELETE, 'd', platform::KC_ALT_D},
    {CMD_MOVE, 'm', platform::KC_ALT_M},      {CMD_TEXT_SEARCH, 'i', platform::KC_ALT_I},
};

}  // namespace

winlib::MenuBar& main_menu_bar() {
  // The width is set at each call, so the one shared bar follows a change of the screen size; the
  // 80 in its definition is just a starting value.
  menu_bar.width = winlib::screen_cols;
  return menu_bar;
}

KeyCode choose_target(KeyCode key, const filelist::FileList& list) {
  for (const TargetKeys& target : TARGETS) {
    if (target.command != key) {
      continue;
    }
    // With nothing selected there is no choice to make, so CMD_DELETE becomes 'd' without a
    // question.
    if (target.actual == target.selected || list.sel_count <= 0) {
      return target.actual;
    }
    // The box opens near the left edge of the list that is asked about and a little above
    // mid-screen: row 10 on a screen of 25 rows.
    target_pulldown.col = list.win_x + 5;
    target_pulldown.row = winlib::screen_rows / 2 - 2;
    KeyCode answer = platform::KC_NONE;
    // Leaving the box without a choice cancels the whole command, as the main loop does not
    // dispatch KC_NONE.
    if (winlib::menu_pull(&target_pulldown, &answer) != winlib::MENU_DONE) {
      return platform::KC_NONE;
    }
    return answer == 'A' ? target.actual : answer == 'S' ? target.selected : platform::KC_NONE;
  }
  return key;
}

}  // namespace app
