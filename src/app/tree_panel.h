// The directory tree beside a file list (display modes 1 and 2), the tree command T, and the tree
// chooser of the destination prompt.
#pragma once

#include <string>

#include "platform/keys/key_codes.h"
#include "tree/tree_node.h"

namespace winlib {
struct Window;
}
namespace filelist {
struct FileList;
}

namespace app {

struct RunState;

// The kept tree window beside a list and the tree it shows; both go when the panel is closed.
class TreePanel {
 public:
  TreePanel() = default;
  ~TreePanel() { close(); }
  TreePanel(const TreePanel&) = delete;
  TreePanel& operator=(const TreePanel&) = delete;

  // Closes the window and frees the tree.
  void close();

  winlib::Window* window = nullptr;
  tree::TreeNode root{};
};

// Draws the tree beside a list of kind 1 or 2 at its directory (nothing for other lists).
void show_tree_beside(RunState& run);
// The key of a pass while the tree beside the list has the keyboard: the tree reads keys until the user
// pauses or presses a key for the list, and the list follows its directory.
[[nodiscard]] platform::KeyCode tree_focus_key(RunState& run);
// Tab beside the tree: the keyboard goes to the tree or back to the list.
void toggle_tree_focus(RunState& run);
// Closes the tree beside the list (a new layout, the end of the run).
void close_tree_beside(RunState& run);

// T: picks a directory in the tree and goes there.
void tree_command(RunState& run);

// The tree position for a temporary tree over a list: in a two-list screen the half the list does not
// cover, else the whole width.
[[nodiscard]] int tree_position(const filelist::FileList& list);

// The destination prompt's chooser: lets the user pick a directory in the tree, drive and directory
// left as they were. True and the path in `destination` when one was chosen.
[[nodiscard]] bool choose_directory_in_tree(const filelist::FileList& list, std::string& destination);

}  // namespace app
