// The Special menu's dispatcher: compare files, file differences, file find, command recursive and
// text search recursive, with the list and its first entry published for them.
#include "app/special_commands.h"

#include <string>

#include "app/batch_operations.h"
#include "app/file_command_parts.h"
#include "app/menus.h"
#include "app/tree_commands.h"
#include "fileops/batch.h"
#include "fileops/walker.h"
#include "util/text_search.h"
#include "winlib/form_dialog.h"
#include "winlib/message_box.h"

namespace app {
namespace {

constexpr int INPUT_CHARS = 255;  // "Directory  : " takes a path with a pattern

// The list the dispatcher works on, published by the menu front-end while its key is handled.
struct Published {
  filelist::FileList* list = nullptr;
  filelist::ListEntry* first = nullptr;
  fileops::EntryRedraw redraw;
};
Published published;

// The form of the recursive text search; Enter starts it.
platform::KeyCode tree_search_form() {
  using winlib::FormField;
  FormField search{"Search : ", winlib::EditBuffer(util::search_text), util::SEARCH_TEXT_CHARS,
                   winlib::FORM_TEXT, 0};
  FormField folder{"Directory  : ", winlib::EditBuffer(fileops::special_texts.input), INPUT_CHARS,
                   winlib::FORM_TEXT, 0};
  FormField exact{" Case sensitive ? ", &util::case_flag, 0, winlib::FORM_YES_NO, 0};
  FormField show{"Show match ?", &util::show_flag, 0, winlib::FORM_YES_NO, 0};
  FormField line{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  const FormField* fields[] = {&search, &folder, &exact, &show, &line, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 40, 15, " Define Textsearch ", fields};
  return winlib::form_dialog(&form);
}

int file_test(const std::string& path) {
  return util::grep_hit(path);
}

// Files without the text are found by worker threads, side by side, and never reach the test.
bool file_probe(const std::string& path, const std::atomic<bool>& stopping) {
  return util::grep_may_hit(path, stopping);
}

// File find from the typed folder and pattern, with every file searched for the text; the hits
// make the global list.
void text_search_recursive() {
  if (tree_search_form() != platform::KC_ENTER) {
    return;
  }
  std::string start;
  std::string pattern;
  if (!split_search_input(fileops::special_texts.input, start, pattern)) {
    return;  // the folder is not there; the message has been shown
  }
  find_into_global_list(start, pattern, file_test, file_probe);
}

void on_selected(int code) {
  if (published.list == nullptr) {
    return;
  }
  register_batch_operations();
  filelist::ListEntry* entry = published.first;
  (void)fileops::run_on_selected(entry, code, *published.list, published.redraw);
}

void dispatch_special(int command) {
  switch (command) {
    case SPECIAL_COMPARE:
      on_selected(fileops::OP_COMPARE);
      break;
    case SPECIAL_DIFFERENCES:
      on_selected(fileops::OP_DIFFERENCES);
      break;
    case SPECIAL_FILE_FIND:
      file_find_prompt();
      break;
    case SPECIAL_COMMAND_RECURSIVE:
      (void)fileops::recursive_commands_form();
      break;
    case SPECIAL_SEARCH_RECURSIVE:
      text_search_recursive();
      break;
    default:
      break;
  }
}

struct MenuCode {
  platform::KeyCode key;
  int command;
};
constexpr MenuCode MENU_CODES[] = {
    {CMD_FILE_FIND, SPECIAL_FILE_FIND},
    {CMD_COMPARE, SPECIAL_COMPARE},
    {CMD_DIFFERENCES, SPECIAL_DIFFERENCES},
    {CMD_SEARCH_TREE, SPECIAL_SEARCH_RECURSIVE},
    {CMD_COMMAND_TREE, SPECIAL_COMMAND_RECURSIVE},
};

}  // namespace

int special_command(int& command) {
  if (published.list != nullptr) {
    published.list->request = LEVEL_RECOUNT;
    published.list->pending_key = 0;
  }
  dispatch_special(command);
  return 0;
}

void special_menu_command(RunState& run, platform::KeyCode key) {
  for (const MenuCode& code : MENU_CODES) {
    if (code.key != key) {
      continue;
    }
    published = {run.list, head(*run.list), redraw_entry_function(run)};
    run.list->request = 0;
    int command = code.command;
    (void)special_command(command);
    published = {};
    run.level = run.list->request;
    if (command == SPECIAL_FILE_FIND) {
      run.other_refresh = 2;
    }
    return;
  }
}

}  // namespace app
