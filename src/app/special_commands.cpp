// The Special menu's dispatcher: compare files, file differences, command recursive and text search
// recursive, with the list and its first entry published for them.
#include "app/special_commands.h"

#include <string>

#include "app/menus.h"
#include "app/tree_commands.h"
#include "fileops/batch.h"
#include "fileops/path_text.h"
#include "fileops/walker.h"
#include "platform/drives.h"
#include "platform/fs_info.h"
#include "util/text_search.h"
#include "winlib/form_dialog.h"
#include "winlib/message_box.h"

namespace app {
namespace {

filelist::FileList* published_list = nullptr;
filelist::ListEntry* published_entry = nullptr;

// The form of the recursive text search; Enter starts it.
platform::KeyCode tree_search_form() {
  using winlib::FormField;
  FormField search{"Search : ", winlib::EditBuffer(util::search_text), util::SEARCH_TEXT_CHARS,
                   winlib::FORM_TEXT, 0};
  FormField folder{"Directory  : ", winlib::EditBuffer(fileops::special_texts.input), 255, winlib::FORM_TEXT,
                   0};
  FormField exact{" Case sensitive ? ", &util::case_flag, 0, winlib::FORM_YES_NO, 0};
  FormField show{"Show match ?", &util::show_flag, 0, winlib::FORM_YES_NO, 0};
  FormField line{nullptr, {}, 0, winlib::FORM_SEPARATOR, 0};
  FormField hint{"RETURN, TAB, SHIFT TAB, ESC ", {}, 0, winlib::FORM_STATIC, 0};
  const FormField* fields[] = {&search, &folder, &exact, &show, &line, &hint, nullptr};
  winlib::FormDescriptor form{15, 10, 40, 15, " Define Textsearch ", fields};
  return winlib::form_dialog(&form);
}

void text_search_recursive() {
  if (tree_search_form() != platform::KC_ENTER) {
    return;
  }
  std::string start;
  std::string pattern;
  if (!split_search_input(fileops::special_texts.input, start, pattern)) {
    (void)winlib::msg_box("%s", tree::NO_FILES_FOUND);
    return;
  }
  find_into_global_list(start, pattern, [](const std::string& path) { return util::grep_hit(path); });
}

void on_selected(int code) {
  if (published_list == nullptr) {
    return;
  }
  filelist::ListEntry* entry = published_entry;
  (void)fileops::run_on_selected(entry, code, *published_list);
}

}  // namespace

bool split_search_input(const std::string& input, std::string& start, std::string& pattern) {
  std::size_t cut = input.rfind('\\');
  std::string folder = cut == std::string::npos ? std::string("\\") : input.substr(0, cut + 1);
  pattern = cut == std::string::npos ? input : input.substr(cut + 1);
  std::size_t end = pattern.find_last_not_of(' ');
  pattern = end == std::string::npos ? std::string() : pattern.substr(0, end + 1);
  if (platform::full_path(folder, start) != platform::NO_ERROR) {
    return false;
  }
  if (pattern.empty()) {
    pattern = "*.*";
  } else if (!platform::drive_keeps_case(start[0])) {
    pattern = fileops::lower_ascii(pattern);
  }
  return true;
}

void publish_for_special(filelist::FileList& list) {
  published_list = &list;
  published_entry = *list.head_ref;
}

int special_command(int& command) {
  if (published_list != nullptr) {
    published_list->request = 4;
    published_list->pending_key = 0;
  }
  switch (command) {
    case SPECIAL_COMPARE:
      on_selected(fileops::OP_COMPARE);
      break;
    case SPECIAL_DIFFERENCES:
      on_selected(fileops::OP_DIFFERENCES);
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
  return 0;
}

void special_menu_command(RunState& run, platform::KeyCode key) {
  struct Code {
    platform::KeyCode key;
    int command;
  };
  constexpr Code CODES[] = {{CMD_COMPARE, SPECIAL_COMPARE},
                            {CMD_DIFFERENCES, SPECIAL_DIFFERENCES},
                            {CMD_SEARCH_TREE, SPECIAL_SEARCH_RECURSIVE},
                            {CMD_COMMAND_TREE, SPECIAL_COMMAND_RECURSIVE}};
  for (const Code& code : CODES) {
    if (code.key == key) {
      publish_for_special(*run.list);
      run.list->request = 0;
      int command = code.command;
      (void)special_command(command);
      run.level = run.list->request;
      return;
    }
  }
}

}  // namespace app
