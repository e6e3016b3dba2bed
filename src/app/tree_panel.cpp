// The tree beside the list, T, and the tree chooser of the destination prompt.
#include "app/tree_panel.h"

#include "app/run_state.h"
#include "filelist/file_list_display.h"
#include "platform/files/drives.h"
#include "tree/tree_window.h"
#include "winlib/help.h"
#include "winlib/screen.h"
#include "winlib/window.h"

namespace app {
namespace {

constexpr int TREE_TOPIC = 2;                  // help topic of the tree commands
constexpr std::uint8_t FRAME_KEYBOARD = 0x11;  // the list has the keyboard
constexpr std::uint8_t FRAME_PASSED = 0x12;    // the keyboard has passed to the tree

// Decides for both drawing the tree and passing the keyboard to it, so the two always agree. A
// global list is refused whatever its kind.
bool beside_tree(const RunState& run) {
  const filelist::FileList& list = *run.list;
  return (list.kind == filelist::KIND_TREE || list.kind == filelist::KIND_NO_DIRS) &&
         (list.flags & filelist::GLOBAL_LIST) == 0;
}

// A temporary tree in choosing mode over the list; the chosen path, or nothing.
std::optional<std::string> choose(const filelist::FileList& list) {
  tree::TreeNode root{};
  winlib::Window* window = nullptr;
  // Required by the call but not used here; the choice comes back as the return value.
  platform::KeyCode key = platform::KC_NONE;
  return tree::tree_window(list.path, tree::TREE_CHOOSE, tree_position(list), &window, key, root, list.kind);
}

}  // namespace

void TreePanel::close() {
  if (window != nullptr) {
    winlib::win_close(window);
    // The destructor closes the panel again, so the pointer is cleared to keep the window from
    // being closed twice.
    window = nullptr;
  }
  tree::free_tree(root);
}

void show_tree_beside(RunState& run) {
  if (!beside_tree(run)) {
    return;
  }
  filelist::FileList& list = *run.list;
  // The list only borrows the tree, which the panel owns; `close_tree_beside` clears this pointer
  // when the tree is freed.
  list.tree = &run.tree_panel.root;
  platform::KeyCode key = platform::KC_NONE;
  (void)tree::tree_window(list.path, tree::TREE_DRAW, tree::PLACE_KEEP, &run.tree_panel.window, key,
                          run.tree_panel.root, list.kind);
}

platform::KeyCode tree_focus_key(RunState& run) {
  filelist::FileList& list = *run.list;
  // Filled by the tree with the key that ended its turn, which the caller then handles. The window
  // and root are those `show_tree_beside` uses, so the visible tree goes on from where it was.
  platform::KeyCode key = platform::KC_NONE;
  (void)tree::tree_window(list.path, tree::TREE_FOCUS, tree::PLACE_KEEP, &run.tree_panel.window, key,
                          run.tree_panel.root, list.kind);
  // The user may have moved to another directory in the tree, so the list is read again.
  run.level = LEVEL_REREAD;
  disk_figures(list);
  return key;
}

void toggle_tree_focus(RunState& run) {
  if (!beside_tree(run)) {
    return;
  }
  filelist::FileList& list = *run.list;
  run.tree_focus = !run.tree_focus;
  draw_cursor(run, 0);
  // The new focus is already stored here, so the list gets the passed colour when the tree takes
  // over.
  winlib::win_set_frame(list.window, run.tree_focus ? FRAME_PASSED : FRAME_KEYBOARD);
  filelist::draw_figures(list, list.cursor, nullptr);
  // When the keyboard returns to the list, the tree takes the passed colour, which thus marks
  // whichever window is without the keyboard.
  if (run.tree_panel.window != nullptr && !run.tree_focus) {
    winlib::win_set_frame(run.tree_panel.window, FRAME_PASSED);
  }
}

void close_tree_beside(RunState& run) {
  run.tree_focus = false;
  run.tree_panel.close();
  // Either list may have been given the tree, so both pointers are cleared; a list that does not
  // exist is skipped.
  for (filelist::FileList* list : {run.first.get(), run.second.get()}) {
    if (list != nullptr) {
      list->tree = nullptr;
    }
  }
}

int tree_position(const filelist::FileList& list) {
  if (list.kind != filelist::KIND_TWO_LISTS) {
    return tree::PLACE_FULL;
  }
  // On 80 columns the limit is 39: a list starting at column 40 is in the right half and puts the
  // tree on the left, one starting at 39 or less puts it on the right.
  return list.win_x > winlib::screen_cols / 2 - 1 ? tree::PLACE_LEFT : tree::PLACE_RIGHT;
}

void tree_command(RunState& run) {
  filelist::FileList& list = *run.list;
  if ((list.flags & filelist::GLOBAL_LIST) != 0) {
    return;
  }
  winlib::help_topic_set(TREE_TOPIC);
  std::string current;
  if (platform::current_directory(0, current) == platform::NO_ERROR) {
    // Copies at most PATH_BUFFER - 1 characters and ends the text right after the last one copied,
    // so a longer path is cut but still terminated. If the current directory cannot be read, the
    // old path stays.
    list.path[current.copy(list.path, filelist::PATH_BUFFER - 1)] = '\0';
  }
  // Only a list that shares the screen and has a window gets its frame recoloured during the
  // choice.
  bool framed = list.kind != filelist::KIND_SINGLE && list.window != nullptr;
  if (framed) {
    winlib::win_set_frame(list.window, FRAME_PASSED);
  }
  std::optional<std::string> chosen = choose(list);
  if (framed) {
    winlib::win_set_frame(list.window, FRAME_KEYBOARD);
    filelist::draw_figures(list, list.cursor, nullptr);
  }
  if (chosen) {
    // A directory on another drive takes its drive along, so the list shows what was chosen.
    (void)platform::select_drive((*chosen)[0]);
    (void)platform::change_directory(*chosen);
  }
  // Set even when nothing was chosen, so the list is read again after every visit to the tree.
  run.level = LEVEL_REREAD;
}

// Unlike `tree_command` it changes neither drive nor directory here, and without a choice
// `destination` keeps its old text.
bool choose_directory_in_tree(const filelist::FileList& list, std::string& destination) {
  winlib::help_topic_set(TREE_TOPIC);
  std::optional<std::string> chosen = choose(list);
  if (!chosen) {
    return false;
  }
  destination = *chosen;
  return true;
}

}  // namespace app
