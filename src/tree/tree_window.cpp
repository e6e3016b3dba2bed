// The tree window's placement: the kept window beside a list and the temporary windows, the tree they
// load, and the file operations the window asks for.
#include "tree/tree_window.h"

#include "platform/files/file_ops.h"
#include "tree/tree_browser.h"
#include "tree/tree_load.h"
#include "winlib/colour_names.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace tree {
namespace {

constexpr std::uint8_t STYLE_KEPT = winlib::WIN_CLEAR | winlib::WIN_SINGLE;
constexpr std::uint8_t STYLE_TEMPORARY = winlib::WIN_CLEAR | winlib::WIN_DOUBLE;

// The make directory used until the application installs make_one: 0 made, 3 failed.
int plain_make_one(std::string& path) {
  return platform::make_dir(path) == platform::NO_ERROR ? 0 : 3;
}

// Until the application installs the recursive removal nothing is removed.
int no_delete_subdirs(const std::string& /*path*/) {
  return 0;
}

TreeActions installed_actions{plain_make_one, no_delete_subdirs};

char upper_drive(char letter) {
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Closes a temporary window and frees its tree, also when a key read ends the program's run.
class TemporaryWindow {
 public:
  TemporaryWindow(TreeNode& root, winlib::Window** handle) : root_(root), handle_(handle) {}
  ~TemporaryWindow() {
    free_tree(root_);
    if (window_ != nullptr) {
      winlib::win_close(window_);
    }
    *handle_ = nullptr;
  }
  TemporaryWindow(const TemporaryWindow&) = delete;
  TemporaryWindow& operator=(const TemporaryWindow&) = delete;
  [[nodiscard]] winlib::Window** slot() { return &window_; }
  [[nodiscard]] winlib::Window* get() const { return window_; }

 private:
  TreeNode& root_;
  winlib::Window** handle_;
  winlib::Window* window_ = nullptr;
};

// The kept window: right of the list beside it, to the screen's right edge.
winlib::WindowRect kept_place() {
  int cols = winlib::screen_cols;
  int col = (cols + 1) / 2 + 11;
  return {col, 3, cols - col + 1, winlib::screen_rows - 5};
}

// A temporary window: the whole width, or in a two-list screen the half the active list leaves (the
// left half takes the odd column).
winlib::WindowRect temporary_place(int position, int list_kind) {
  int cols = winlib::screen_cols;
  winlib::WindowRect rect{1, 3, cols, winlib::screen_rows - 5};
  if (list_kind == 3 && position == PLACE_RIGHT) {
    rect.col = (cols + 1) / 2 + 1;
    rect.width = cols / 2;
  } else if (list_kind == 3 && position == PLACE_LEFT) {
    rect.width = (cols + 1) / 2;
  }
  return rect;
}

std::optional<std::string> kept_window(std::string_view dir, int mode, winlib::Window** window,
                                       platform::KeyCode& out_key, TreeNode& root, int list_kind) {
  winlib::Window* previous = winlib::current_window;
  if (*window == nullptr) {
    (void)load_tree(mode, root, list_kind);
    winlib::WindowRect rect = kept_place();
    (void)winlib::win_open(window, rect.col, rect.row, rect.width, rect.height,
                           winlib::colour_slots[winlib::COL_TREE_WINDOW],
                           winlib::colour_slots[winlib::COL_TREE_FRAME], STYLE_KEPT, "");
    if (*window != nullptr) {
      (*window)->place = kept_place;
    }
  } else {
    // The tree is compared with its own drive: another tree loaded meanwhile changes nothing here.
    if (dir.empty() || tree_drive_of(root) != upper_drive(dir[0])) {
      (void)load_tree(mode, root, list_kind);
    }
    winlib::win_select(*window);
  }
  if (*window == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> result;
  {
    TreeBrowser browser(*window, mode, root, list_kind);
    result = browser.run(out_key);
  }
  winlib::win_select(previous);
  return result;
}

std::optional<std::string> temporary_window(int mode, int position, winlib::Window** window,
                                            platform::KeyCode& out_key, TreeNode& root, int list_kind) {
  TemporaryWindow temporary(root, window);
  (void)load_tree(mode, root, list_kind);
  winlib::WindowRect rect = temporary_place(position, list_kind);
  (void)winlib::win_open(temporary.slot(), rect.col, rect.row, rect.width, rect.height,
                         winlib::colour_slots[winlib::COL_TREE_WINDOW],
                         winlib::colour_slots[winlib::COL_TREE_FRAME], STYLE_TEMPORARY, "");
  if (temporary.get() == nullptr) {
    return std::nullopt;
  }
  temporary.get()->place = [position, list_kind] { return temporary_place(position, list_kind); };
  TreeBrowser browser(temporary.get(), mode, root, list_kind);
  return browser.run(out_key);
}

}  // namespace

void set_tree_actions(const TreeActions& actions) {
  installed_actions.make_one = actions.make_one != nullptr ? actions.make_one : plain_make_one;
  installed_actions.delete_subdirs =
      actions.delete_subdirs != nullptr ? actions.delete_subdirs : no_delete_subdirs;
}

int tree_make_one(std::string& path) {
  return installed_actions.make_one(path);
}

int tree_delete_subdirs(const std::string& path) {
  return installed_actions.delete_subdirs(path);
}

std::optional<std::string> tree_window(std::string_view dir, int mode, int position, winlib::Window** window,
                                       platform::KeyCode& out_key, TreeNode& root, int list_kind) {
  out_key = platform::KC_NONE;
  if (mode == TREE_DRAW || position == PLACE_KEEP) {
    return kept_window(dir, mode, window, out_key, root, list_kind);
  }
  return temporary_window(mode, position, window, out_key, root, list_kind);
}

}  // namespace tree
