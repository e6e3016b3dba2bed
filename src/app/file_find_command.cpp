// File find from the Special menu, and the tree's services that the start-up installs.
#include <string>

#include "app/file_commands.h"
#include "app/main_loop.h"
#include "app/run_state.h"
#include "app/tree_commands.h"
#include "app/tree_panel.h"
#include "filelist/read_directory.h"
#include "fileops/delete.h"
#include "fileops/make_dir.h"
#include "fileops/trash_ops.h"
#include "fileops/walker.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "tree/file_find.h"
#include "tree/tree_load.h"
#include "tree/tree_window.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/path_prompt.h"
#include "winlib/window.h"

namespace app {
namespace {

constexpr const char* SEARCH_PROMPT = "Search :";
constexpr int SEARCH_OFFSET = 10;  // columns right and rows below the current window's corner
constexpr int SEARCH_WIDTH = 35;
constexpr int SEARCH_LENGTH = 15;

// The text typed at "Search :" is the special commands' shared input text.
std::string& search_text = fileops::special_texts.input;

std::string trimmed(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    return {};
  }
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Remembers the current drive and directory and goes back to them at the end.
class KeptDirectory {
 public:
  KeptDirectory() { (void)platform::current_directory(0, dir_); }
  ~KeptDirectory() {
    if (!dir_.empty()) {
      (void)platform::select_drive(dir_[0]);
      (void)platform::change_directory(dir_);
    }
  }
  KeptDirectory(const KeptDirectory&) = delete;
  KeptDirectory& operator=(const KeptDirectory&) = delete;

 private:
  std::string dir_;
};

// F2 in the tree makes one directory as the file operations make it.
int make_directory_in_tree(std::string& path) {
  return fileops::make_one(path);
}

// Del in the tree removes everything below the directory through the recursive delete, or moves it
// into the trash.
int delete_below_in_tree(const std::string& path) {
  return fileops::trashing() ? fileops::trash_subdirs(path) : fileops::delete_subdirs(path);
}

// The destination prompt's fallback: a directory picked in the tree.
int choose_destination(std::string& text, filelist::FileList& list) {
  return choose_directory_in_tree(list, text) ? 1 : 0;
}

}  // namespace

void install_tree_services(std::string_view setup_path) {
  tree::set_tree_setup_path(setup_path);
  filelist::set_dir_path_function(tree::find_dir_path);
  tree::set_tree_actions({make_directory_in_tree, delete_below_in_tree});
  set_directory_chooser(choose_destination);
}

void find_into_global_list(const std::string& start, const std::string& pattern, tree::FileTest test,
                           tree::FileProbe probe) {
  KeptDirectory kept;
  if (start.empty() || platform::select_drive(start[0]) != platform::NO_ERROR) {
    (void)winlib::msg_box("%s", tree::NO_FILES_FOUND);
    return;
  }
  tree::FileFind find;
  find.search(start, pattern, test, probe);
  if (find.hits() == 0) {
    (void)winlib::msg_box("%s", tree::NO_FILES_FOUND);
  } else {
    run_global_list(find.take_list());
  }
}

bool split_search_input(const std::string& input, std::string& start, std::string& pattern) {
  std::size_t slash = input.rfind('\\');
  std::string folder = slash == std::string::npos ? "\\" : input.substr(0, slash + 1);
  pattern = trimmed(slash == std::string::npos ? input : input.substr(slash + 1));
  if (!winlib::resolve_prompt_path(folder, winlib::MissingLevels::none, start)) {
    return false;
  }
  if (pattern.empty()) {
    pattern = "*.*";
  } else if (!platform::drive_keeps_case(start[0])) {
    for (char& c : pattern) {
      c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return true;
}

void file_find_prompt() {
  winlib::PromptPlace place = winlib::place_below_corner(winlib::current_window, SEARCH_OFFSET, SEARCH_WIDTH);
  if (winlib::edit_prompt(search_text, SEARCH_PROMPT, place, SEARCH_LENGTH) != platform::KC_ENTER) {
    return;
  }
  std::string start;
  std::string pattern;
  if (!split_search_input(search_text, start, pattern)) {
    return;  // the folder is not there; the message has been shown
  }
  find_into_global_list(start, pattern, nullptr);
}

}  // namespace app
