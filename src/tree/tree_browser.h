// The interactive part of the tree window: the cursor, the page, the key-help window and the keys
// (internal to the tree window).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/keys/key_codes.h"
#include "tree/tree_node.h"

namespace winlib {
struct Window;
}

namespace tree {

class TreeBrowser {
 public:
  TreeBrowser(winlib::Window* window, int mode, TreeNode& root, int list_kind);
  TreeBrowser(const TreeBrowser&) = delete;
  TreeBrowser& operator=(const TreeBrowser&) = delete;
  ~TreeBrowser();

  // Positions the cursor, draws, reads and handles keys until one ends the window.
  std::optional<std::string> run(platform::KeyCode& out_key);

  // What a key handler tells the loop.
  enum class Step { go_on, end };

 private:
  struct KeyAction {
    platform::KeyCode key;
    Step (TreeBrowser::*handler)();
  };
  static const KeyAction KEY_ACTIONS[];

  void start();
  void open_help();
  void draw_help();
  void close_help();
  void write_status();
  [[nodiscard]] platform::KeyCode read_key(bool first);
  [[nodiscard]] Step handle(platform::KeyCode key);
  void finish();

  // Cursor and page.
  [[nodiscard]] int last_row() const;
  [[nodiscard]] std::string cursor_path() const;
  void draw_cursor(bool highlight);
  void redraw();
  void show_in_row_one(TreeNode* node);
  void show_below_predecessor(TreeNode* node);
  void place_on_current_directory(bool scan_offered);
  [[nodiscard]] bool ask_read_tree();
  [[nodiscard]] bool search(TreeNode* from, bool wrap);
  [[nodiscard]] Step search_typed(platform::KeyCode key);

  // Keys.
  Step up();
  Step down();
  Step to_parent();
  Step page_up();
  Step page_down();
  Step home();
  Step end_key();
  Step enter();
  Step escape();
  Step tab();
  Step next_layout();
  Step make_directory();
  Step reread();
  Step search_next();
  Step remove_below();
  Step clear_pattern();
  Step drop_last_character();
  Step change_drive(platform::KeyCode key);

  // The cursor and the page, shared with the window's redraw, which draws them again when the screen
  // changes its size (also after the browser has ended, for the kept window beside a list).
  struct View {
    TreeNode* cursor = nullptr;
    TreeNode* top = nullptr;  // the node shown in the first row
    int row = 1;              // the cursor's row
  };
  static void draw_view(View& view, winlib::Window* window);

  std::shared_ptr<View> view_ = std::make_shared<View>();
  TreeNode*& cursor_ = view_->cursor;
  int& row_ = view_->row;
  TreeNode*& top_ = view_->top;
  winlib::Window* window_;
  winlib::Window* help_ = nullptr;
  int mode_;
  TreeNode& root_;
  int list_kind_;
  std::string pattern_;
  std::string start_dir_;
  std::optional<std::string> result_;
  platform::KeyCode out_key_ = platform::KC_NONE;
};

// The installed actions of the file operations (never null members).
[[nodiscard]] int tree_make_one(std::string& path);
[[nodiscard]] int tree_delete_subdirs(const std::string& path);

}  // namespace tree
