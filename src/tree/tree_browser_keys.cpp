// The keys of the tree window: movement, Enter by mode, the keys that hand back to the list, make and
// remove directories, re-read, drive change and the incremental search.
#include <cstring>

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/os2_path.h"
#include "platform/files/path_resolution.h"
#include "platform/terminal/utf8.h"
#include "setup/setup_block.h"
#include "tree/tree_browser.h"
#include "tree/tree_draw.h"
#include "tree/tree_load.h"
#include "tree/tree_window.h"
#include "winlib/general_services.h"
#include "winlib/keyboard.h"
#include "winlib/line_editor.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace tree {
namespace {

using platform::KeyCode;

constexpr KeyCode F2 = platform::KC_F1 + 1;
constexpr KeyCode F3 = platform::KC_F1 + 2;
constexpr KeyCode F4 = platform::KC_F1 + 3;
constexpr KeyCode SHIFT_F3 = platform::KC_SHIFT_F1 + 2;
constexpr std::size_t kPatternGrows = 40;  // characters; further ones replace the 41st
constexpr int kDirnameRows = 10;           // the "Dirname :" box sits this many rows below the window's top
constexpr int kDirnameWidth = 22;
constexpr int kDirnameLength = 255;
constexpr int kBeepFrequency = 3000;

bool is_letter(KeyCode key) {
  return (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z');
}

// The pattern without its last character.
void drop_last(std::string& pattern) {
  std::size_t at = 0;
  std::size_t last = 0;
  while (at < pattern.size()) {
    last = at;
    at += platform::utf8_decode(pattern, at).length;
  }
  pattern.resize(last);
}

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return text;
}

// The typed pattern as a mask: upper case with "*" appended; a "[" is taken as itself (the set "[[]"),
// so names holding one can be found ("*" and "?" stay wildcards).
std::string search_pattern(const std::string& typed) {
  std::string mask;
  for (char c : upper_ascii(typed)) {
    mask += c == '[' ? std::string("[[]") : std::string(1, c);
  }
  return mask + "*";
}

// A name that F2 can make as one directory of the cursor's directory.
bool one_directory_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

}  // namespace

const TreeBrowser::KeyAction TreeBrowser::KEY_ACTIONS[] = {
    {platform::KC_UP, &TreeBrowser::up},
    {platform::KC_DOWN, &TreeBrowser::down},
    {platform::KC_RIGHT, &TreeBrowser::down},
    {platform::KC_LEFT, &TreeBrowser::to_parent},
    {platform::KC_BACKSPACE, &TreeBrowser::to_parent},
    {platform::KC_PGUP, &TreeBrowser::page_up},
    {platform::KC_PGDN, &TreeBrowser::page_down},
    {platform::KC_HOME, &TreeBrowser::home},
    {platform::KC_CTRL_BACKSPACE, &TreeBrowser::home},
    {platform::KC_END, &TreeBrowser::end_key},
    {platform::KC_ENTER, &TreeBrowser::enter},
    {platform::KC_ESC, &TreeBrowser::escape},
    {platform::KC_TAB, &TreeBrowser::tab},
    {SHIFT_F3, &TreeBrowser::next_layout},
    {F2, &TreeBrowser::make_directory},
    {F3, &TreeBrowser::reread},
    {F4, &TreeBrowser::search_next},
    {platform::KC_DEL, &TreeBrowser::remove_below},
    {platform::KC_ALT_D, &TreeBrowser::clear_pattern},
    {platform::KC_ALT_L, &TreeBrowser::drop_last_character},
};

TreeBrowser::Step TreeBrowser::handle(KeyCode key) {
  for (const KeyAction& action : KEY_ACTIONS) {
    if (action.key == key) {
      return (this->*action.handler)();
    }
  }
  if (key >= platform::KC_CTRL_A && key < platform::KC_CTRL_A + 26) {
    return change_drive(key);
  }
  if ((key & 0xFF00) == 0x0400) {
    return Step::go_on;  // other keys held with Ctrl
  }
  if (platform::is_char_key(key)) {
    return search_typed(key);
  }
  if (mode_ == TREE_FOCUS) {
    out_key_ = key;  // a command of the list beside the tree
    return Step::end;
  }
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::up() {
  if (cursor_->prev == nullptr) {
    return Step::go_on;
  }
  draw_cursor(false);
  cursor_ = cursor_->prev;
  if (row_ == 1) {
    winlib::win_scroll_down();
    top_ = cursor_;
  } else {
    --row_;
  }
  draw_cursor(true);
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::down() {
  if (cursor_->next == nullptr) {
    return Step::go_on;
  }
  draw_cursor(false);
  cursor_ = cursor_->next;
  if (row_ >= last_row()) {
    winlib::win_scroll_up();
    top_ = top_->next;
  } else {
    ++row_;
  }
  draw_cursor(true);
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::to_parent() {
  show_in_row_one(prev_at_depth(cursor_, 1, root_));
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::page_up() {
  show_in_row_one(prev_at_depth(cursor_, 0, root_));
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::page_down() {
  if (cursor_ != &root_) {
    show_below_predecessor(next_at_depth(cursor_));
  }
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::home() {
  show_in_row_one(&root_);
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::end_key() {
  show_below_predecessor(last_node(cursor_));
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::enter() {
  std::string path = cursor_path();
  if (mode_ == TREE_GOTO) {
    if (platform::change_directory(path) == platform::NO_ERROR) {
      result_ = path;
      return Step::end;
    }
    if (ask_read_tree()) {
      (void)load_tree(LOAD_SCAN, root_, list_kind_);
      place_on_current_directory(false);
    }
    return Step::go_on;
  }
  result_ = path;  // the end of the loop puts the drive and directory where the mode wants them
  return Step::end;
}

TreeBrowser::Step TreeBrowser::escape() {
  if (list_kind_ != 0) {
    out_key_ = platform::KC_ESC;
  }
  return Step::end;
}

TreeBrowser::Step TreeBrowser::tab() {
  out_key_ = platform::KC_TAB;
  winlib::win_set_frame(window_, winlib::WIN_CLEAR | winlib::WIN_SINGLE);
  return Step::end;
}

TreeBrowser::Step TreeBrowser::next_layout() {
  out_key_ = SHIFT_F3;
  return Step::end;
}

TreeBrowser::Step TreeBrowser::make_directory() {
  std::string name;
  KeyCode key = winlib::edit_prompt(name, DIRNAME_PROMPT, window_->x + 1, window_->y + 1 + kDirnameRows,
                                    kDirnameWidth, kDirnameLength);
  winlib::win_select(window_);
  if (key != platform::KC_ENTER) {
    return Step::go_on;
  }
  std::string path = cursor_path();
  if (path.back() != '\\') {
    path += '\\';
  }
  path += name;
  // A name that the folder holds already, also in another case, cannot be made again.
  if (!one_directory_name(name) || platform::text_chars(path) > platform::MAX_PATH_CHARS ||
      platform::resolve_typed_path(path).match != platform::PathMatch::partial || tree_make_one(path) != 0) {
    (void)winlib::msg_box("%s", DIRECTORY_ACCESS_ERROR);
    winlib::win_select(window_);
    return Step::go_on;
  }
  // Names keep the typed case where the drive keeps case.
  bool keeps_case = platform::drive_keeps_case(path[0]);
  TreeNode* node = insert_node(root_, cursor_, keeps_case ? name : upper_ascii(name),
                               static_cast<std::uint16_t>(cursor_->depth + 1));
  if (node == nullptr) {
    return Step::go_on;  // the directory exists on disk; the tree stays as it was
  }
  (void)load_tree(LOAD_WRITE, root_, list_kind_);
  cursor_ = node;
  top_ = node_back(node, row_ - 1);
  redraw();
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::reread() {
  (void)load_tree(LOAD_SCAN, root_, list_kind_);
  place_on_current_directory(false);
  return Step::go_on;
}

// Searches the pattern with "*" from `from` to the end, then (with `wrap`) from the root; a hit
// becomes the cursor. False when nothing matched.
bool TreeBrowser::search(TreeNode* from, bool wrap) {
  std::string wanted = search_pattern(pattern_);
  TreeNode* hit = from != nullptr ? find_node_by_pattern(from, wanted.c_str()) : nullptr;
  if (hit == nullptr && wrap) {
    hit = find_node_by_pattern(&root_, wanted.c_str());
  }
  if (hit == nullptr) {
    return false;
  }
  show_below_predecessor(hit);
  return true;
}

TreeBrowser::Step TreeBrowser::search_next() {
  if (!search(cursor_->next, true)) {
    winlib::beep(kBeepFrequency, 1);
  }
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::search_typed(KeyCode key) {
  if (platform::utf8_length(pattern_) > kPatternGrows) {
    drop_last(pattern_);
  }
  platform::utf8_append(pattern_, platform::key_char(key));
  if (search(cursor_, true)) {
    return Step::go_on;
  }
  drop_last(pattern_);
  if (mode_ == TREE_FOCUS && !is_letter(key)) {
    out_key_ = key;  // a command key of the list that found no directory
    return Step::end;
  }
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::clear_pattern() {
  pattern_.clear();
  draw_cursor(true);
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::drop_last_character() {
  drop_last(pattern_);
  if (pattern_.empty() || !search(cursor_, true)) {
    draw_cursor(true);
  }
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::remove_below() {
  if (cursor_->depth == 0) {
    (void)winlib::msg_box("%s", ROOT_NOT_DELETED);
    return Step::go_on;
  }
  std::string path = cursor_path();
  std::string shown = winlib::shown_name(path);
  const bool trash = setup::setup_block.trash != 0;
  if (winlib::ask_yes_no(0, trash ? TRASH_BELOW_QUESTION : DELETE_BELOW_QUESTION, shown.c_str()) != 'Y' ||
      winlib::ask_yes_no(0, trash ? TRASH_ATTENTION : DELETE_ATTENTION, shown.c_str()) != 'Y') {
    return Step::go_on;
  }
  (void)tree_delete_subdirs(path);
  (void)load_tree(LOAD_SCAN, root_, list_kind_);
  show_in_row_one(&root_);
  return Step::go_on;
}

TreeBrowser::Step TreeBrowser::change_drive(KeyCode key) {
  int previous = 0;
  int drives = 0;
  if (winlib::drive_ready(static_cast<int>(key - platform::KC_CTRL_A) + 1, previous, drives) != 0) {
    (void)winlib::msg_box("%s", winlib::drive_error_texts[winlib::DRIVE_NOT_READY]);
    return Step::go_on;
  }
  (void)load_tree(LOAD_READ, root_, list_kind_);
  place_on_current_directory(true);
  return Step::go_on;
}

}  // namespace tree
