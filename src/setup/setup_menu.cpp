// The Setup menu's handlers: sort mode, user level and display mode choices, and the dispatcher
// that sends every Setup command to its handler.
#include "setup/setup_menu.h"

#include "setup/colours.h"
#include "setup/setup_block.h"
#include "setup/setup_dialogs.h"
#include "winlib/menu.h"
#include "winlib/message_box.h"

namespace setup {

// The words pointed at belong to whoever publishes them. The pointers must be reset before those
// words go away, since the handlers check them for null only.
RefreshTarget refresh_target;

namespace {

using winlib::MenuEntry;
using winlib::Pulldown;

constexpr int CHOICE_COL = 20;  // where the choice menus open
constexpr int CHOICE_ROW = 10;
constexpr int SORT_TOPIC = 109;

// The two pointers are tested separately, so either may be null. A `pending_key` of 0 means no
// key: the word is left alone and a key already waiting there survives.
void leave_request(std::uint16_t request, std::uint16_t pending_key) {
  if (refresh_target.request != nullptr) {
    *refresh_target.request = request;
  }
  if (pending_key != 0 && refresh_target.pending_key != nullptr) {
    *refresh_target.pending_key = pending_key;
  }
}

// `value` must point at an int. Null reads as 0, which setup_command takes as SETUP_EDITOR.
int chosen(void* value) {
  return value != nullptr ? *static_cast<const int*>(value) : 0;
}

// The values the choice entries point at.
const int SORT_VALUES[] = {SORT_ALPHABETIC, SORT_SIZE, SORT_DATE, SORT_EXTENSION, SORT_MODE, SORT_UNSORTED};
const int LEVEL_VALUES[] = {LEVEL_BEGINNER, LEVEL_ADVANCED};
// Menu entries hold pointers into these arrays, so the arrays must outlive the menus, and their
// order must match the labels in the entry tables.
const int DISPLAY_VALUES[] = {DISPLAY_SINGLE, DISPLAY_TREE, DISPLAY_TWO_LISTS};

// Menu entries carry a plain void*, so the const is cast away here. The values are really const: a
// handler may read through the pointer but must not write.
void* arg(const int& value) {
  return const_cast<int*>(&value);
}

const MenuEntry sort_entries[] = {
    {"^Alphabetic", set_sort_mode, nullptr, arg(SORT_VALUES[0]), SORT_TOPIC, 0},
    {"^Size", set_sort_mode, nullptr, arg(SORT_VALUES[1]), SORT_TOPIC, 0},
    {"^Date", set_sort_mode, nullptr, arg(SORT_VALUES[2]), SORT_TOPIC, 0},
    {"^Extension", set_sort_mode, nullptr, arg(SORT_VALUES[3]), SORT_TOPIC, 0},
    {"^Mode ", set_sort_mode, nullptr, arg(SORT_VALUES[4]), SORT_TOPIC, 0},
    {"^Unsorted", set_sort_mode, nullptr, arg(SORT_VALUES[5]), SORT_TOPIC, 0},
};
// The null pointer ends the list, as the pulldown holds no count. A new sort mode needs a value,
// an entry and a pointer placed before this null.
const MenuEntry* const sort_list[] = {&sort_entries[0], &sort_entries[1], &sort_entries[2], &sort_entries[3],
                                      &sort_entries[4], &sort_entries[5], nullptr};
Pulldown sort_pulldown = {CHOICE_COL, CHOICE_ROW, 0, 0, 0, "^Sortmode", 1, nullptr, nullptr, sort_list};

const MenuEntry level_entries[] = {
    {"^Beginner", set_user_level, nullptr, arg(LEVEL_VALUES[0]), 300, 0},
    {"^Advanced", set_user_level, nullptr, arg(LEVEL_VALUES[1]), 301, 0},
};
const MenuEntry* const level_list[] = {&level_entries[0], &level_entries[1], nullptr};
Pulldown level_pulldown = {CHOICE_COL, CHOICE_ROW, 0, 0, 0, "^Userlevel", 1, nullptr, nullptr, level_list};

const MenuEntry display_entries[] = {
    {"^Single Filelist", set_display_mode, nullptr, arg(DISPLAY_VALUES[0]), 302, 0},
    {"^Filelist and Directorytree", set_display_mode, nullptr, arg(DISPLAY_VALUES[1]), 303, 0},
    {"^Two Filelists", set_display_mode, nullptr, arg(DISPLAY_VALUES[2]), 304, 0},
};
const MenuEntry* const display_list[] = {&display_entries[0], &display_entries[1], &display_entries[2],
                                         nullptr};
// Shown without a title: the text is empty and the flag after it is 0, where the other two menus
// have 1.
Pulldown display_pulldown = {CHOICE_COL, CHOICE_ROW, 0, 0, 0, "", 0, nullptr, nullptr, display_list};

// Shows a choice menu; the Setup menu closes when a value was chosen and stays open after Esc.
int choose(Pulldown& pulldown) {
  // Results other than MENU_DONE are folded into 0, so the key that left the choice menu is not
  // passed on to the Setup menu.
  return winlib::menu_pull(&pulldown, nullptr) == winlib::MENU_DONE ? winlib::MENU_DONE : 0;
}

// `run` takes no argument, so commands that share a function are wrapped in lambdas that name
// their code or menu. The lambdas must capture nothing, or they would not convert to this pointer.
struct SetupCommand {
  int code;
  int (*run)();
};

// Every Setup command; other codes close the menu and change nothing.
constexpr SetupCommand COMMANDS[] = {
    {SETUP_EDITOR, [] { return program_entry(SETUP_EDITOR); }},
    {SETUP_VIEW, [] { return program_entry(SETUP_VIEW); }},
    {SETUP_WORDPROCESSING, [] { return program_entry(SETUP_WORDPROCESSING); }},
    {SETUP_HEXEDIT, [] { return program_entry(SETUP_HEXEDIT); }},
    {SETUP_FILE_DIFFERENCES, [] { return program_entry(SETUP_FILE_DIFFERENCES); }},
    {SETUP_COLORS, colour_menu},
    {SETUP_SAVE, save_setup},
    {SETUP_DARK_SCREEN, dark_screen},
    {SETUP_PREFERENCES, preferences},
    {SETUP_FUNCTION_KEYS, function_keys},
    {SETUP_SORT, [] { return choose(sort_pulldown); }},
    {SETUP_USERLEVEL, [] { return choose(level_pulldown); }},
    {SETUP_DISPLAY_MODE, [] { return choose(display_pulldown); }},
    {SETUP_LIVE_LISTS, live_lists_question},
    {SETUP_TRASH, trash_question},
};

// Asks `question` with `on` preselected; a yes or no answer sets it, Esc keeps it.
void yes_no_setting(const char* question, bool& on) {
  // The question goes through "%s", so a percent sign in it would not be read as a format.
  int answer = winlib::ask_yes_no(on ? 1 : 0, "%s", question);
  if (answer == 'Y' || answer == 'N') {
    on = answer == 'Y';
  }
}

}  // namespace

// Looks the code up in COMMANDS and passes the handler's result on unchanged, so a 0 from choose()
// keeps the Setup menu open. Code 12 opens the sort menu; 7 is not in the table and just closes.
int setup_command(void* code) {
  int wanted = chosen(code);
  for (const SetupCommand& command : COMMANDS) {
    if (command.code == wanted) {
      return command.run();
    }
  }
  return winlib::MENU_DONE;
}

int live_lists_question() {
  // The block stores the opposite of the question: 0 means live lists are on. With 0 stored, the
  // answer N turns `on` to false and 1 is written; Esc writes 0 again.
  bool on = setup_block.live_lists_off == 0;
  yes_no_setting(LIVE_LISTS_QUESTION, on);
  setup_block.live_lists_off = on ? 0 : 1;
  return winlib::MENU_DONE;
}

int trash_question() {
  // Stored the straight way round, unlike live lists. Neither question leaves a refresh request.
  bool on = setup_block.trash != 0;
  yes_no_setting(TRASH_QUESTION, on);
  setup_block.trash = on ? 1 : 0;
  return winlib::MENU_DONE;
}

int set_sort_mode(void* value) {
  setup_block.sort_mode = static_cast<std::uint16_t>(chosen(value));
  leave_request(REFRESH_RESORT, 0);
  return winlib::MENU_DONE;
}

int set_user_level(void* value) {
  setup_block.user_level = static_cast<std::uint16_t>(chosen(value));
  leave_request(REFRESH_REREAD, 0);
  return winlib::MENU_DONE;
}

int set_display_mode(void* value) {
  int mode = chosen(value);
  // A mode above the last known one becomes the single list: 7 is stored as DISPLAY_SINGLE. This
  // is the one choice that also leaves a pending key.
  setup_block.display_mode = static_cast<std::uint16_t>(mode > DISPLAY_TWO_LISTS ? DISPLAY_SINGLE : mode);
  leave_request(REFRESH_REREAD, DISPLAY_MODE_COMMAND);
  return winlib::MENU_DONE;
}

}  // namespace setup
