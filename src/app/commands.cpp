// The command keys of the file-list run and the front-ends of the list commands.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/file_commands.h"
#include "app/key_commands.h"
#include "app/main_loop.h"
#include "app/menus.h"
#include "app/program.h"
#include "app/program_commands.h"
#include "app/run_state.h"
#include "app/special_commands.h"
#include "app/trash_list.h"
#include "app/tree_commands.h"
#include "app/tree_panel.h"
#include "app/util_commands.h"
#include "filelist/file_list_display.h"
#include "filelist/selection.h"
#include "platform/files/drives.h"
#include "platform/files/os2_path.h"
#include "platform/files/path_resolution.h"
#include "setup/setup_block.h"
#include "winlib/colour_names.h"
#include "winlib/general_services.h"
#include "winlib/help.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/path_prompt.h"
#include "winlib/shown_name.h"
#include "winlib/wild_match.h"
#include "winlib/window.h"

namespace app {
namespace {

using filelist::FileList;
using filelist::ListEntry;
using platform::KeyCode;

constexpr const char* EXIT_QUESTION = " Exit MORVANE ? ";
constexpr const char* FUNCTION_BAR_TEXT =
    "Function key   :   F5       F6       F7       F8       F9       F10    Insert";
// One-based columns, nine apart, so an eight-wide label ends one blank before the next: the label
// at 18 fills 18 to 25, the next starts at 27. draw_function_bar indexes this by function key
// number, so it needs at least FUNCTION_KEY_COUNT entries.
constexpr int FUNCTION_LABEL_COLUMNS[] = {18, 27, 36, 45, 54, 63};

// Changes the ASCII letters only; the bytes of multi-byte UTF-8 characters pass through untouched.
std::string lower(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return text;
}

std::string upper(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return text;
}

// Strips spaces but not tabs. Text of spaces only comes back empty, which the select and mask
// commands turn into "*.*".
std::string trimmed(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return {};
  }
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// A prompt box of the list commands; true when it ended with Enter.
bool ask(RunState& run, const char* prompt, int width, int max_length, std::string& text) {
  // The box edits `text` itself, so callers pass a copy and store it only after Enter; any other
  // ending key then leaves the remembered pattern or mask as it was.
  return winlib::edit_prompt(text, prompt, list_prompt_place(*run.list, width), max_length) ==
         platform::KC_ENTER;
}

// Only the last active run asks; a nested run ends without a question. Nothing is closed here: the
// flag is all that asks the run to end.
void leave(RunState& run) {
  if (active_runs() == 1) {
    if (winlib::ask_yes_no(0, "%s", EXIT_QUESTION) != 'Y') {
      return;
    }
  }
  run.quit = true;
}

void select_command(RunState& run, bool inverse) {
  FileList& list = *run.list;
  std::string text = run.pattern;
  if (!ask(run, inverse ? "Inverse Select :" : "Select :", 30, 14, text)) {
    return;
  }
  // With keep_case 0, " *.TXT " becomes "*.txt"; an empty answer becomes "*.*". The result is also
  // the default text of the next prompt.
  text = trimmed(text);
  if (list.keep_case == 0) {
    text = lower(text);
  }
  run.pattern = text.empty() ? "*.*" : text;
  // Old marks go first, so the pattern replaces the earlier selection and does not add to it.
  filelist::unselect_all(head(list));
  filelist::select_matching(head(list), run.pattern.c_str(), list);
  // The inverse form marks the matching entries and then flips the marks, so it must come after
  // select_matching.
  if (inverse) {
    filelist::invert_selection(head(list), list);
  }
  disk_figures(list);
  run.level = LEVEL_RECOUNT;
}

void unselect_command(RunState& run) {
  FileList& list = *run.list;
  filelist::unselect_all(head(list));
  // unselect_all is given the entries and not the list, so the list's own totals are zeroed here.
  list.sel_count = 0;
  list.sel_bytes = 0;
  run.level = LEVEL_REDRAW;
}

void mask_command(RunState& run) {
  std::string text = run.mask;
  if (!ask(run, "Mask :", 20, 14, text)) {
    return;
  }
  text = trimmed(text);
  if (run.list->keep_case == 0) {
    text = lower(text);
  }
  run.mask = text.empty() ? "*.*" : text;
  // The same level that F3 asks for, since a new mask changes which entries belong in the list;
  // the other list is marked for refresh as well.
  run.level = LEVEL_CHANGED;
  run.other_refresh = 1;
}

// True when a name matches a typed pattern, case-blind; "R*.*" also takes names without an extension,
// as on the drives where every name has one.
bool name_matches(const std::string& pattern, const char* name) {
  // Only the name is lowered here. The pattern must already be in lower case, as find_name passes
  // it.
  std::string lowered = lower(name);
  if (winlib::mask_match(pattern.c_str(), lowered.c_str()) != 0) {
    return true;
  }
  // The second try adds a period to a name that has none: for "r*.*", "README" is tried as
  // "readme.", where the period matches and the last "*" takes nothing. A name that already has a
  // period gets no second try.
  return pattern.ends_with(".*") && lowered.find('.') == std::string::npos &&
         winlib::mask_match(pattern.c_str(), (lowered + ".").c_str()) != 0;
}

// The first entry from `from` on whose name matches the pattern.
ListEntry* find_name(ListEntry* from, const std::string& pattern) {
  std::string lowered = lower(pattern);
  for (ListEntry* node = from; node != nullptr; node = node->next) {
    // The null test must come before name_matches, which builds a std::string from the name.
    if (filelist::is_real(*node) && node->info->name != nullptr && name_matches(lowered, node->info->name)) {
      return node;
    }
  }
  return nullptr;
}

void find_and_go(RunState& run, std::string pattern) {
  FileList& list = *run.list;
  // A single letter means "starts with": "r" becomes "r*.*", and empty text becomes "*.*". Two
  // characters or more are used as typed, so "re" has to match the whole name.
  if (pattern.size() < 2) {
    pattern += "*.*";
  }
  ListEntry* found = find_name(list.cursor, pattern);
  draw_cursor(run, 0);
  if (found != nullptr) {
    ListEntry* first = head(list);
    list.cursor = found;
    list.cursor_index = filelist::entry_index(first, found);
    run.level = LEVEL_REDRAW;
    return;
  }
  // Nothing matched from the cursor to the end, so the search starts over at the head. A match
  // found now lies before the cursor, and the screen position is reset to the top left along with
  // the index. With no match here either, cursor and level stay as they were.
  found = find_name(head(list), pattern);
  if (found != nullptr) {
    list.cursor = found;
    list.cursor_index = filelist::entry_index(head(list), found);
    list.cursor_x = 1;
    list.cursor_y = 1;
    run.level = LEVEL_REDRAW;
  }
}

// Goes to the folder of a typed path, each level matched to the disk. A folder that is not there, a
// name that matches several by case only, or a drive that is not ready is said so, and the list stays
// where it was.
void go_to_folder(RunState& run, const std::string& typed) {
  std::string folder;
  if (!winlib::resolve_prompt_path(typed, winlib::MissingLevels::none, folder)) {
    return;
  }
  int previous = 0;
  int drives = 0;
  // Drives are numbered from 1, so "C:\TMP" asks for drive 3. `previous` uses the same numbering,
  // and the failure paths below turn it back into a letter: 3 gives 'A' + 3 - 1, which is 'C'.
  if (winlib::drive_ready(folder[0] - 'A' + 1, previous, drives) != 0) {
    (void)winlib::msg_box("%s", winlib::drive_error_texts[winlib::DRIVE_NOT_READY]);
    return;
  }
  // On failure each branch selects the previous drive again before its message, so that the
  // current drive still fits the list that stays on screen.
  platform::Result result = platform::change_directory(folder);
  if (result == platform::ERROR_FILENAME_EXCED_RANGE) {
    (void)platform::select_drive(static_cast<char>('A' + previous - 1));
    winlib::show_path_too_long(folder);
    return;
  }
  // Only a missing path has its own text; every other error left at this point is reported as
  // access denied.
  if (result != platform::NO_ERROR) {
    (void)platform::select_drive(static_cast<char>('A' + previous - 1));
    std::string shown = winlib::shown_name(folder, 60);
    (void)winlib::msg_box(
        result == platform::ERROR_PATH_NOT_FOUND ? winlib::FOLDER_NOT_FOUND : "\n%s : access denied ",
        shown.c_str());
    return;
  }
  // Reached on success only; each earlier return leaves the level alone, so the list is not read
  // again.
  run.level = LEVEL_REREAD;
}

void goto_command(RunState& run, std::string& destination) {
  std::string text = destination;
  if (!ask(run, "Goto :", 40, static_cast<int>(platform::MAX_PATH_CHARS), text)) {
    return;
  }
  // Only the drive letter is upper-cased: a folder's name keeps its case on a case-keeping drive. A
  // typed host path ("/srv", "~/src") goes to its drive's folder.
  if (text.size() >= 2 && text[1] == ':') {
    text[0] = upper(text.substr(0, 1))[0];
  }
  // Kept for Alt-G, which searches with it without a prompt.
  run.goto_text = text;
  // A drive, a backslash anywhere or a host path makes the text a folder; anything else is a name
  // to find in this list. So "c:\tmp" changes folder, while "tmp" moves the cursor to an entry of
  // that name.
  if ((text.size() >= 2 && text[1] == ':') || text.find('\\') != std::string::npos ||
      platform::is_host_typed(text)) {
    go_to_folder(run, text);
    return;
  }
  find_and_go(run, text);
}

void draw_function_bar(winlib::Window* bar) {
  // win_print takes no window and draws in the current one, so the bar is made current for the
  // drawing and the caller's window is put back at the end.
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = bar;
  winlib::win_print(1, 1, FUNCTION_BAR_TEXT, bar->width, winlib::PRINT_PLAIN);
  for (int i = 0; i < setup::FUNCTION_KEY_COUNT; ++i) {
    const char* label = setup::setup_block.function_keys[i].comment;
    // The label may fill its whole field with no terminator, so its length is bounded by the field
    // size.
    winlib::win_print(FUNCTION_LABEL_COLUMNS[i], 2,
                      std::string(label, strnlen(label, sizeof(setup::FunctionKey::comment))), 8,
                      winlib::PRINT_PLAIN);
  }
  winlib::current_window = caller;
}

// A toggle: an open bar is closed, otherwise one is opened.
void function_bar(RunState& run) {
  if (run.function_bar.get() != nullptr) {
    run.function_bar.close();
    return;
  }
  winlib::Window* caller = winlib::current_window;
  std::uint8_t colour = winlib::colour_slots[winlib::COL_PULLDOWN];
  // Kept as a function so that the place can be worked out again from the current screen size.
  // With 25 rows and 80 columns it gives column 2, row 24, width 78 and height 2, one row for the
  // key names and one for the labels.
  auto place = [] { return winlib::WindowRect{2, winlib::screen_rows - 1, winlib::screen_cols - 2, 2}; };
  winlib::WindowRect rect = place();
  (void)winlib::win_open(run.function_bar.handle(), rect.col, rect.row, rect.width, rect.height, colour,
                         colour, 0x10, "");
  if (winlib::Window* bar = run.function_bar.get()) {
    bar->place = place;
    // The raw pointer is held by a callback stored in that same window, so it does not outlive the
    // window.
    bar->redraw = [bar] { draw_function_bar(bar); };
    draw_function_bar(bar);
  }
  // The bar only shows text, so the window that was current before is selected again, also when
  // opening failed.
  winlib::win_select(caller);
}

void space_command(RunState& run) {
  FileList& list = *run.list;
  filelist::cycle_view(list);
  // The view has changed but the entry index has not, so the cursor is placed again for the same
  // entry.
  filelist::place_cursor(list, list.cursor_index);
  run.level = LEVEL_REDRAW;
}

// Shift-F3 (`wanted` -1) goes on to the next layout; the display-mode command brings the screen to
// the chosen one.
void next_display_mode(RunState& run, int wanted) {
  // A global list keeps its layout, whichever command asked.
  if ((run.list->flags & filelist::GLOBAL_LIST) != 0) {
    return;
  }
  int kind = run.kind;
  int next = wanted;
  if (next < 0) {
    // The cycle runs from single list to tree, to two lists and back to single.
    next = kind == filelist::KIND_SINGLE ? filelist::KIND_TREE
           : kind == filelist::KIND_TREE ? filelist::KIND_TWO_LISTS
                                         : filelist::KIND_SINGLE;
  }
  if (next == kind) {
    return;
  }
  change_layout(run, next);
  // A level that change_layout has already set is kept; the redraw is only the minimum.
  if (run.level == LEVEL_NONE) {
    run.level = LEVEL_REDRAW;
  }
}

void nested_run(RunState& run) {
  // At the limit the key does nothing. Otherwise file_list_run returns only when the inner run is
  // over, and this run then takes up its list again.
  if (active_runs() >= MAX_RUNS) {
    return;
  }
  (void)file_list_run(run.kind);
  run.level = LEVEL_RETURN;
}

// Counted from F1, which relies on the function keys having consecutive codes.
constexpr KeyCode F3 = platform::KC_F1 + 2;
constexpr KeyCode F4 = platform::KC_F1 + 3;
constexpr KeyCode SHIFT_F3 = platform::KC_SHIFT_F1 + 2;

// This and the small functions after it give the commands the signature that KEY_COMMANDS needs;
// the key itself is not used.
void select(RunState& run, KeyCode /*key*/) {
  select_command(run, false);
}
void inverse_select(RunState& run, KeyCode /*key*/) {
  select_command(run, true);
}
void unselect(RunState& run, KeyCode /*key*/) {
  unselect_command(run);
}
void mask(RunState& run, KeyCode /*key*/) {
  mask_command(run);
}
void go_to(RunState& run, KeyCode /*key*/) {
  goto_command(run, destination_text());
}
void repeat_go_to(RunState& run, KeyCode /*key*/) {
  find_and_go(run, run.goto_text);
}
void reread(RunState& run, KeyCode /*key*/) {
  run.level = LEVEL_CHANGED;
}
void cycle_display(RunState& run, KeyCode /*key*/) {
  next_display_mode(run, -1);
}
void nest(RunState& run, KeyCode /*key*/) {
  nested_run(run);
}
void quit(RunState& run, KeyCode /*key*/) {
  leave(run);
}
void views(RunState& run, KeyCode /*key*/) {
  space_command(run);
}
void key_bar(RunState& run, KeyCode /*key*/) {
  function_bar(run);
}
void about(RunState& /*run*/, KeyCode /*key*/) {
  winlib::help_show(ABOUT_TOPIC);
}

void tree_key(RunState& run, KeyCode /*key*/) {
  tree_command(run);
}

void setup_display_mode(RunState& run, KeyCode /*key*/) {
  // The configured mode is copied to the running one first, then passed as `wanted`. If the screen
  // already has that layout, nothing is redrawn.
  display_mode = setup::setup_block.display_mode;
  next_display_mode(run, display_mode);
}

// The keys of the list commands built so far; every other key is ignored.
constexpr KeyCommand KEY_COMMANDS[] = {
    {platform::KC_ESC, quit, 60},
    {platform::KC_SPACE, views, NO_TOPIC},
    {platform::KC_UP, move_cursor, NO_TOPIC},
    {platform::KC_DOWN, move_cursor, NO_TOPIC},
    {platform::KC_LEFT, move_cursor, NO_TOPIC},
    {platform::KC_RIGHT, move_cursor, NO_TOPIC},
    {platform::KC_PGUP, move_cursor, NO_TOPIC},
    {platform::KC_PGDN, move_cursor, NO_TOPIC},
    {platform::KC_HOME, move_cursor, NO_TOPIC},
    {platform::KC_END, move_cursor, NO_TOPIC},
    {platform::KC_INS, key_bar, NO_TOPIC},
    {'S', select, 69},
    {'s', select, 69},
    {'N', inverse_select, 69},
    {'n', inverse_select, 69},
    {'U', unselect, NO_TOPIC},
    {'u', unselect, NO_TOPIC},
    {'K', mask, 66},
    {'k', mask, 66},
    {'F', edit_command, 3},
    {'f', edit_command, 3},
    {'G', go_to, NO_TOPIC},
    {'g', go_to, NO_TOPIC},
    {platform::KC_ALT_G, repeat_go_to, NO_TOPIC},
    {F3, reread, NO_TOPIC},
    {SHIFT_F3, cycle_display, NO_TOPIC},
    {F4, nest, NO_TOPIC},
    {'T', tree_key, 2},
    {'t', tree_key, 2},
    {CMD_FILE_FIND, special_menu_command, NO_TOPIC},
    {CMD_ABOUT, about, NO_TOPIC},
    {CMD_DISPLAY_MODE, setup_display_mode, NO_TOPIC},
    {'I', text_search_command, 64},
    {'i', text_search_command, 64},
    {CMD_SPLIT, split_command, 0},
    {CMD_BUILD, build_command, 0},
    {platform::KC_ALT_I, text_search_selected, 64},
    {CMD_COMPARE, special_menu_command, NO_TOPIC},
    {CMD_DIFFERENCES, special_menu_command, NO_TOPIC},
    {CMD_SEARCH_TREE, special_menu_command, NO_TOPIC},
    {CMD_COMMAND_TREE, special_menu_command, NO_TOPIC},
    {CMD_TRASH_LIST, trash_list_command, TRASH_LIST_TOPIC},
};

// The keys that keep their meaning in the trash list.
bool kept_in_trash_list(KeyCode key) {
  // A key listed here still needs its row in KEY_COMMANDS, which does the work. Keys left out,
  // such as mask or F3, do nothing in the trash list unless trash_list_key takes them.
  constexpr KeyCode KEPT[] = {platform::KC_ESC,
                              platform::KC_SPACE,
                              platform::KC_UP,
                              platform::KC_DOWN,
                              platform::KC_LEFT,
                              platform::KC_RIGHT,
                              platform::KC_PGUP,
                              platform::KC_PGDN,
                              platform::KC_HOME,
                              platform::KC_END,
                              'S',
                              's',
                              'N',
                              'n',
                              'U',
                              'u',
                              'G',
                              'g',
                              platform::KC_ALT_G,
                              CMD_ABOUT};
  return std::find(std::begin(KEPT), std::end(KEPT), key) != std::end(KEPT);
}

}  // namespace

// Gives other files access to the toggle, which is local to this one; the Insert key reaches it
// through key_bar.
void toggle_function_bar(RunState& run) {
  function_bar(run);
}

void dispatch(RunState& run, KeyCode key) {
  // The trash list gets the key first, then the kept list commands. The return is unconditional,
  // so navigation, program and file commands are not reached from a trash list.
  if (run.trash != nullptr) {
    if (!trash_list_key(run, key) && kept_in_trash_list(key)) {
      (void)run_key_command(KEY_COMMANDS, run, key);
    }
    return;
  }
  // The order sets the priority: the first handler that takes the key ends the dispatch, so a key
  // claimed here does not reach its row in KEY_COMMANDS.
  if (navigate(run, key) || program_command(run, key)) {
    return;
  }
  // File commands come last and their result is dropped, so a key that nobody takes is ignored
  // without a message.
  if (!run_key_command(KEY_COMMANDS, run, key)) {
    (void)dispatch_file_command(run, key);
  }
}

}  // namespace app
