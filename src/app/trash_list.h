// The Trash list (File > Trash): the entries of the user's trashes as a global list, each with the path
// it came from and its deletion date; they are restored, deleted for ever, or all emptied.
#pragma once

#include <unordered_map>

#include "platform/keys/key_codes.h"
#include "platform/trash/trash.h"
#include "tree/tree_node.h"

namespace filelist {
struct ListEntry;
}

namespace app {

struct RunState;

inline constexpr const char* TRASH_TITLE = "Trash";
inline constexpr const char* TRASH_EMPTY = " The Trash is empty ! ";
inline constexpr const char* EMPTY_TRASH_QUESTION = " Empty the Trash ? ";
inline constexpr const char* REPLACE_QUESTION = " '%s' exists: move it to the Trash and restore ? ";
inline constexpr const char* NOT_RESTORED = "\nError : %s not restored !\n%s";
inline constexpr const char* RESTORE_ACROSS_DISKS = "Its place is on another disk than the trash";
inline constexpr const char* TRASH_KEY_HELP =
    " F1=HELP ESC=Back   ^R=Restore  ALT-R=Restore selected  SPACE  ^Sel ^Unsel I^nv\n"
    " ^Del=Delete for ever  ALT-D=Delete selected for ever  F8=Empty the Trash  ENTER=Select";

// What a trash list shows: the trashed entries by list entry, and a node per folder they came from
// (its full path as the node's name) for the path under the list.
struct TrashView {
  TrashView() = default;
  ~TrashView() { tree::free_tree(folders); }
  TrashView(const TrashView&) = delete;
  TrashView& operator=(const TrashView&) = delete;

  tree::TreeNode folders{};
  std::unordered_map<const filelist::ListEntry*, platform::TrashItem> items;
};

// File > Trash: shows the trash list until Esc, or " The Trash is empty ! ".
void trash_list_command(RunState& run, platform::KeyCode key);

// A key of the trash list: R restores (Alt-R the selected entries), Del and D delete for ever (Alt-D
// the selected ones), F8 empties the trash, Enter selects; cursor keys, views, Select, Unselect, Inverse
// and Esc work as in any list; every other key is ignored. True when the key was handled here.
[[nodiscard]] bool trash_list_key(RunState& run, platform::KeyCode key);

}  // namespace app
