// The front-ends of the commands that start programs from the main window.
#include "app/program_commands.h"

#include <cstring>
#include <string>

#include "app/batch_operations.h"
#include "app/file_command_parts.h"
#include "app/key_commands.h"
#include "app/menus.h"
#include "app/run_state.h"
#include "exec/command_history.h"
#include "exec/command_runner.h"
#include "filelist/read_directory.h"
#include "fileops/batch.h"
#include "platform/files/dir_search.h"
#include "setup/preferences.h"
#include "setup/setup_block.h"
#include "winlib/help.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace app {
namespace {

using exec::Append;
using exec::RunMode;
using exec::Wait;
using platform::KeyCode;

// The cursor's entry when it is a real one with a name.
filelist::ListEntry* cursor_entry(RunState& run) {
  filelist::ListEntry* entry = run.list->cursor;
  // The null test comes first because the later ones read through `entry`.
  if (entry == nullptr || !filelist::is_real(*entry) || entry->info == nullptr ||
      entry->info->name == nullptr) {
    return nullptr;
  }
  return entry;
}

// The cursor's name as commands get it: the name, after its folder in a global list.
std::string cursor_name(RunState& run) {
  filelist::ListEntry* entry = cursor_entry(run);
  // An empty string stands for no usable entry; `command_prefill` and `associated_command` test
  // for it.
  return entry != nullptr ? entry_path(*run.list, *entry) : "";
}

bool cursor_is_directory(RunState& run) {
  filelist::ListEntry* entry = cursor_entry(run);
  // A missing entry also gives false, so callers that need a file test `cursor_entry` as well.
  return entry != nullptr && (entry->info->attr & platform::FILE_DIRECTORY) != 0;
}

void refresh_cursor_entry(RunState& run) {
  if (filelist::ListEntry* entry = cursor_entry(run)) {
    (void)filelist::refresh_entry(*entry, *run.list);
  }
}

std::string field_text(const char* field, std::size_t size) {
  // `strnlen` stops at `size`, so a field filled to its last byte needs no terminator.
  return std::string(field, strnlen(field, size));
}

// Runs an operation on the selected files through the batch engine, which redraws each handled entry
// unless an output window covers the list.
void selected_files(RunState& run, int code) {
  // The operations are registered before the engine is given a code to run.
  register_batch_operations();
  filelist::FileList& list = *run.list;
  (void)fileops::run_on_selected(list.cursor, code, list, redraw_entry_function(run));
}

// E, V and W: the configured program on the file, on the whole terminal; the Alt forms on the
// selected files.
void external_program(RunState& run, const char* field, int code, bool selected) {
  std::string work = field_text(field, setup::COMMAND_FIELD);
  bool runnable = exec::check_executable(work) == 0;
  if (runnable && selected) {
    // The batch engine gets only the code; view and edit take the program from the setup block
    // again in their prepare step.
    selected_files(run, code);
  } else if (runnable && !cursor_is_directory(run) && cursor_entry(run) != nullptr) {
    winlib::cursor_shape(0);
    (void)exec::run_command_list(work, cursor_name(run), RunMode::console, Wait::no, Append::yes);
  }
  if (runnable) {
    refresh_cursor_entry(run);
  }
  winlib::cursor_shape(2);
  // Both requests are made even when the program failed the check. The value 2 makes
  // `refresh_other` re-read the other list only if it shows the same directory.
  run.level = LEVEL_REREAD;
  run.other_refresh = 2;
}

}  // namespace

// Edits `work` on the bottom screen row and returns true when it holds a command to run. Enter
// accepts the typed line and adds it to the history; Up replaces it with a picked history line,
// which is not added again here. Up without a pick, like other keys that end the edit, returns
// false.
bool ask_command(std::string& work) {
  KeyCode key = winlib::edit_line(work, exec::COMMAND_PROMPT, 1, winlib::screen_rows, winlib::screen_cols,
                                  exec::COMMAND_CHARS, true);
  if (key == platform::KC_ENTER) {
    (void)exec::history_add(work.c_str());
    return true;
  }
  if (key == platform::KC_UP) {
    const char* picked = exec::history_pick();
    if (picked != nullptr) {
      work = picked;
      return true;
    }
  }
  return false;
}

namespace {

// The command line's first text: the associated command expanded for the file, else the file's name
// as one word.
std::string command_prefill(const std::string& name) {
  std::string work;
  // The order matters: `find_preference` fills `work` with the associated command, and the
  // expansion then rewrites it for the file. If either step fails, the quoted name is used
  // instead.
  if (!name.empty() && setup::find_preference(name, work) == 1 &&
      exec::expand_template_text(name, work, COMMAND_WORK_SIZE, Append::yes) == 0) {
    return work;
  }
  return name.empty() ? std::string() : exec::quoted_name(name);
}

// The window state that O keeps around its run: the current window and the list window's text
// cursor, which the output moves.
class WindowState {
 public:
  // Saves the caller's window and the list window's text cursor, then selects the list window so
  // that output goes there. With a null list window only the caller's window is kept.
  explicit WindowState(winlib::Window* list_window) : caller_(winlib::current_window), list_(list_window) {
    if (list_ != nullptr) {
      col_ = list_->cur_col;
      row_ = list_->cur_row;
      winlib::win_select(list_);
    }
  }
  // Puts the list's cursor position back before the caller's window is selected again.
  ~WindowState() {
    if (list_ != nullptr) {
      list_->cur_col = col_;
      list_->cur_row = row_;
    }
    winlib::win_select(caller_);
  }
  // Not copyable, since a second object would restore the same state twice.
  WindowState(const WindowState&) = delete;
  WindowState& operator=(const WindowState&) = delete;

 private:
  winlib::Window* caller_;
  winlib::Window* list_;
  int col_ = 0;
  int row_ = 0;
};

void command_line(RunState& run, RunMode mode) {
  std::string name = cursor_name(run);
  std::string work = command_prefill(name);
  if (ask_command(work)) {
    if (mode == RunMode::window) {
      // `kept` lives until the end of this block, so the window state is restored before the
      // cursor's entry is refreshed.
      WindowState kept(run.list->window);
      (void)exec::run_command_list(work, name, mode, Wait::yes, Append::no);
    } else {
      (void)exec::run_command_list(work, name, mode, Wait::yes, Append::no);
    }
    refresh_cursor_entry(run);
  }
  // Set after a cancelled prompt as well.
  run.level = LEVEL_CHANGED;
}

void associated_command(RunState& run) {
  std::string name = cursor_name(run);
  std::string command;
  if (!name.empty() && setup::find_preference(name, command) == 1) {
    (void)exec::run_command_list(command, name, RunMode::console, Wait::yes, Append::yes);
  } else {
    (void)winlib::msg_box("%s", EXTENSION_NOT_DEFINED);
  }
  run.level = LEVEL_CHANGED;
}

void execute(RunState& run, RunMode mode) {
  // Set ahead of the early return, so it applies even when there is no file to run.
  run.level = LEVEL_CHANGED;
  if (cursor_is_directory(run) || cursor_entry(run) == nullptr) {
    return;
  }
  winlib::cursor_shape(2);
  exec::CommandLine line = exec::program_line(cursor_name(run));
  if (mode == RunMode::console) {
    (void)exec::run_command_console(line, exec::SaveScreen::yes, Wait::yes);
  } else {
    (void)exec::run_command(line, exec::SaveScreen::yes, Wait::yes);
  }
}

void function_key(RunState& run, int index) {
  std::string command = field_text(setup::setup_block.function_keys[index].command, setup::COMMAND_FIELD);
  // An unassigned key does nothing and leaves `run.level` as it was.
  if (command.empty()) {
    return;
  }
  (void)exec::run_command_list(command, cursor_name(run), RunMode::console, Wait::yes, Append::no);
  run.level = LEVEL_CHANGED;
}

void editor(RunState& run, KeyCode key) {
  external_program(run, setup::setup_block.editor, fileops::OP_EDIT, key == platform::KC_ALT_E);
}
void viewer(RunState& run, KeyCode key) {
  external_program(run, setup::setup_block.view, fileops::OP_VIEW, key == platform::KC_ALT_V);
}
void word_processor(RunState& run, KeyCode /*key*/) {
  // The code 0 is never used, because `selected` is false and the batch branch is not reached.
  external_program(run, setup::setup_block.wordprocessing, 0, false);
}
void command_in_window(RunState& run, KeyCode /*key*/) {
  command_line(run, RunMode::window);
}
void command_on_console(RunState& run, KeyCode /*key*/) {
  command_line(run, RunMode::console);
}
void associated(RunState& run, KeyCode /*key*/) {
  associated_command(run);
}
void execute_in_window(RunState& run, KeyCode /*key*/) {
  execute(run, RunMode::window);
}
void execute_on_console(RunState& run, KeyCode /*key*/) {
  execute(run, RunMode::console);
}
void execute_selected(RunState& run, KeyCode /*key*/) {
  // The command is asked for by the batch operation's prepare step, through `ask_command`, and is
  // then expanded for each file.
  selected_files(run, fileops::OP_COMMAND);
  winlib::cursor_shape(2);
  run.level = LEVEL_REREAD;
  run.other_refresh = 2;
}
void function_keys(RunState& run, KeyCode key) {
  // The index counts from F5: F5 gives 0 and F7 gives 2. This relies on consecutive key codes, and
  // `function_key` does not check the range, so new keys in the table need matching entries in the
  // setup block.
  function_key(run, static_cast<int>(key - (platform::KC_F1 + 4)));
}
void shell(RunState& run, KeyCode /*key*/) {
  exec::run_shell();
  run.level = LEVEL_CHANGED;
}

constexpr KeyCode F5 = platform::KC_F1 + 4;

// Case matters for some letters: 'O' and 'X' run in a window while 'o' and 'x' use the console;
// for E, V, W and Q both cases do the same. The editor and viewer handlers also serve their Alt
// forms and tell them apart by the key they are given. The last function key entry, F5 + 5, is
// F10.
constexpr KeyCommand PROGRAM_KEYS[] = {
    {'E', editor, NO_TOPIC},
    {'e', editor, NO_TOPIC},
    {platform::KC_ALT_E, editor, NO_TOPIC},
    {'V', viewer, NO_TOPIC},
    {'v', viewer, NO_TOPIC},
    {platform::KC_ALT_V, viewer, NO_TOPIC},
    {'W', word_processor, NO_TOPIC},
    {'w', word_processor, NO_TOPIC},
    {'O', command_in_window, 65},
    {'o', command_on_console, 65},
    {'Q', associated, 67},
    {'q', associated, 67},
    {'X', execute_in_window, NO_TOPIC},
    {'x', execute_on_console, NO_TOPIC},
    {platform::KC_ALT_X, execute_selected, 70},
    {F5, function_keys, NO_TOPIC},
    {F5 + 1, function_keys, NO_TOPIC},
    {F5 + 2, function_keys, NO_TOPIC},
    {F5 + 3, function_keys, NO_TOPIC},
    {F5 + 4, function_keys, NO_TOPIC},
    {F5 + 5, function_keys, NO_TOPIC},
    {CMD_SHELL, shell, NO_TOPIC},
};

}  // namespace

bool program_command(RunState& run, KeyCode key) {
  return run_key_command(PROGRAM_KEYS, run, key);
}

}  // namespace app
