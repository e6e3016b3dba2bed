// The tree window's loop: where the cursor starts, the key-help window, reading keys, and what the end
// of the loop makes current.
#include "tree/tree_browser.h"

#include <algorithm>

#include "platform/files/drives.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/utf8.h"
#include "tree/tree_draw.h"
#include "tree/tree_load.h"
#include "tree/tree_window.h"
#include "winlib/colour_names.h"
#include "winlib/general_services.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace tree {
namespace {

constexpr int kFocusWaitTicks = 15;  // 15 x 32 ms: the pause after which the list follows the tree
constexpr int kStatusWidth = 15;     // the pattern's field in "Search: %-15s"
constexpr std::uint8_t STYLE_FOCUS = winlib::WIN_CLEAR | winlib::WIN_DOUBLE;

// The key help: "^" marks the next character as a hot key; the arrows are code page 437 0x18, 0x19.
std::string key_help_text() {
  std::string text = "CTRL_^A-^Z  ^a-^z  F2=Make F3=Read F4=Search Cursor PAGE ";
  platform::utf8_append(text, platform::cp437_to_unicode(0x18));
  platform::utf8_append(text, platform::cp437_to_unicode(0x19));
  return text + " DEL RET ESC";
}

// The current directory with its drive ("C:\DOS"); empty when there is none.
std::string current_directory() {
  std::string dir;
  if (platform::current_directory(0, dir) != platform::NO_ERROR) {
    dir.clear();
  }
  return dir;
}

}  // namespace

TreeBrowser::TreeBrowser(winlib::Window* window, int mode, TreeNode& root, int list_kind)
    : window_(window), mode_(mode), root_(root), list_kind_(list_kind) {
  window_->redraw = [view = view_, window] { draw_view(*view, window); };
}

void TreeBrowser::draw_view(View& view, winlib::Window* window) {
  if (view.cursor == nullptr || view.top == nullptr) {
    return;
  }
  int last = std::max(window->height - 2, 1);
  if (view.row > last) {
    // A lower window: the cursor stays on its last row.
    view.row = last;
    view.top = node_back(view.cursor, last - 1);
  }
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = window;
  draw_tree_page(view.top);
  draw_tree_line(*view.cursor, 1, view.row, window->attr, DRAW_CURSOR);
  winlib::current_window = caller;
}

TreeBrowser::~TreeBrowser() {
  close_help();
}

std::optional<std::string> TreeBrowser::run(platform::KeyCode& out_key) {
  start();
  bool first = true;
  for (;;) {
    out_key_ = platform::KC_NONE;
    write_status();
    platform::KeyCode key = read_key(first);
    first = false;
    if (key == platform::KC_NONE) {
      break;  // the pause of the focus mode
    }
    winlib::cursor_shape(2);
    if (handle(key) == Step::end) {
      break;
    }
  }
  finish();
  out_key = out_key_;
  return result_;
}

void TreeBrowser::start() {
  start_dir_ = current_directory();
  place_on_current_directory(true);
  if (mode_ != TREE_DRAW) {
    open_help();
  }
}

int TreeBrowser::last_row() const {
  return window_->height - 2;
}

std::string TreeBrowser::cursor_path() const {
  char drive = platform::current_drive_letter();
  return std::string(1, drive != 0 ? drive : 'C') + ":" + node_path(*cursor_);
}

void TreeBrowser::open_help() {
  int rows = mode_ == TREE_FOCUS ? 2 : 3;
  std::uint8_t colour = winlib::colour_slots[winlib::COL_PULLDOWN];
  (void)winlib::win_open(&help_, 1, winlib::screen_rows - rows + 1, winlib::screen_cols, rows, colour, colour,
                         winlib::WIN_CLEAR, "");
  if (help_ != nullptr) {
    // The bottom rows across the screen, whatever its size.
    help_->place = [rows] {
      return winlib::WindowRect{1, winlib::screen_rows - rows + 1, winlib::screen_cols, rows};
    };
    help_->redraw = [this] { draw_help(); };
    draw_help();
  }
  winlib::win_select(window_);
}

void TreeBrowser::draw_help() {
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = help_;
  std::string text = key_help_text();
  int length = platform::text_width(text);
  int cols = help_->width;
  winlib::win_print((cols - length - 3) / 2, help_->height, text, cols, winlib::PRINT_PLAIN);
  winlib::current_window = caller;
  write_status();
}

void TreeBrowser::close_help() {
  if (help_ != nullptr) {
    winlib::win_close(help_);
    help_ = nullptr;
    winlib::win_select(window_);
  }
}

// The cursor's path and the pattern in the key-help window (modes 2 and 3), or the pattern (mode 6).
void TreeBrowser::write_status() {
  if (help_ == nullptr) {
    return;
  }
  std::string search = "Search: " + pattern_;
  auto shown = static_cast<std::size_t>(platform::text_width(pattern_));  // cells on screen
  if (shown < kStatusWidth) {
    search.append(kStatusWidth - shown, ' ');
  }
  int row = 1;
  if (mode_ == TREE_GOTO || mode_ == TREE_CHOOSE) {
    winlib::field_in_window(help_, cursor_path(), 0, 1, 1, "");
    row = 2;
  }
  winlib::Window* caller = winlib::current_window;
  winlib::current_window = help_;
  winlib::win_field(search, 1, row, platform::text_width(search) - 1, 0);
  winlib::current_window = caller;
}

platform::KeyCode TreeBrowser::read_key(bool first) {
  if (mode_ == TREE_DRAW) {
    return platform::KC_ESC;
  }
  if (mode_ != TREE_FOCUS) {
    return winlib::getkey();
  }
  winlib::win_set_frame(window_, STYLE_FOCUS);
  return first ? winlib::getkey() : winlib::key_wait(kFocusWaitTicks);
}

void TreeBrowser::finish() {
  if (mode_ == TREE_CHOOSE && !start_dir_.empty()) {
    // Choosing leaves the drive and directory as they were when the window opened, whatever key
    // ended it (Ctrl-letters select other drives on the way).
    (void)platform::select_drive(start_dir_[0]);
    (void)platform::change_directory(start_dir_);
  }
  if (mode_ == TREE_FOCUS) {
    std::string path = cursor_path();
    result_ = path;
    if (out_key_ != platform::KC_TAB) {
      // The list beside the tree follows: its drive too, after a drive change in the tree.
      if (platform::select_drive(path[0]) != platform::NO_ERROR ||
          platform::change_directory(path) != platform::NO_ERROR) {
        (void)winlib::msg_box("%s", DIRECTORY_ACCESS_ERROR);
        out_key_ = OUT_KEY_FAILED;
        result_.reset();
      } else if (out_key_ == platform::KC_NONE) {
        out_key_ = platform::KC_F1 + 2;  // F3: the list reads its new directory
      }
    }
  }
  close_help();
}

void TreeBrowser::draw_cursor(bool highlight) {
  draw_tree_line(*cursor_, 1, row_, window_->attr, highlight ? DRAW_CURSOR : 0);
}

void TreeBrowser::redraw() {
  winlib::scr_batch_begin(winlib::kBatchApplication);
  draw_tree_page(top_);
  draw_cursor(true);
  if (winlib::scr_batch_end(winlib::kBatchApplication) == winlib::kBatchNone) {
    winlib::win_show(window_);
  }
}

void TreeBrowser::show_in_row_one(TreeNode* node) {
  cursor_ = node;
  top_ = node;
  row_ = 1;
  redraw();
}

void TreeBrowser::show_below_predecessor(TreeNode* node) {
  cursor_ = node;
  if (node->prev == nullptr || last_row() < 2) {
    top_ = node;
    row_ = 1;
  } else {
    top_ = node->prev;
    row_ = 2;
  }
  redraw();
}

bool TreeBrowser::ask_read_tree() {
  return winlib::ask_yes_no(1, READ_TREE_QUESTION, DIRECTORY_ACCESS_ERROR) == 'Y';
}

// Puts the cursor on the current directory's node; when the tree lacks it, `scan_offered` asks whether
// to scan the drive again, else (or when it is still missing) the root is taken.
void TreeBrowser::place_on_current_directory(bool scan_offered) {
  std::string dir = current_directory();
  TreeNode* found = dir.size() >= 2 ? find_node_by_path(std::string_view(dir).substr(2), root_) : nullptr;
  if (found == nullptr && scan_offered && ask_read_tree()) {
    (void)load_tree(LOAD_SCAN, root_, list_kind_);
    dir = current_directory();
    found = dir.size() >= 2 ? find_node_by_path(std::string_view(dir).substr(2), root_) : nullptr;
  }
  if (found == nullptr) {
    show_in_row_one(&root_);
    return;
  }
  show_below_predecessor(found);
}

}  // namespace tree
