// The tree window: the directory tree of a drive shown as an indented list that the user moves through,
// searches, changes drives in, makes and removes directories in, and picks a directory from.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keys/key_codes.h"
#include "tree/tree_node.h"

namespace winlib {
struct Window;
}

namespace tree {

// Modes of tree_window.
inline constexpr int TREE_GOTO = 2;    // Enter makes the cursor's directory current
inline constexpr int TREE_CHOOSE = 3;  // Enter returns the cursor's path; drive and directory stay
inline constexpr int TREE_DRAW = 5;    // the tree beside a list is drawn; no key is read
inline constexpr int TREE_FOCUS = 6;   // the tree beside a list has the keyboard until the user pauses

// Positions of tree_window.
inline constexpr int PLACE_FULL = 0;   // a temporary window over the whole width
inline constexpr int PLACE_KEEP = 1;   // the kept window beside a list
inline constexpr int PLACE_RIGHT = 2;  // a temporary window over the right half (two lists)
inline constexpr int PLACE_LEFT = 4;   // a temporary window over the left half (two lists)

// The out key that tells the caller the tree beside its list could not change to the cursor's directory.
inline constexpr platform::KeyCode OUT_KEY_FAILED = 255;

inline constexpr const char* DIRECTORY_ACCESS_ERROR = " Directory access error ";
inline constexpr const char* READ_TREE_QUESTION = " %s, Read Tree  ? ";
inline constexpr const char* DELETE_BELOW_QUESTION = " Delete all directories below '%s' ? ";
inline constexpr const char* DELETE_ATTENTION =
    " ATTENTION, ALL FILES AND DIRECTORIES BELOW '%s' WILL BE DELETED !";
// The same questions when the Trash setting moves the directories into the trash.
inline constexpr const char* TRASH_BELOW_QUESTION = " Trash all directories below '%s' ? ";
inline constexpr const char* TRASH_ATTENTION =
    " ATTENTION, ALL FILES AND DIRECTORIES BELOW '%s' WILL BE TRASHED !";
inline constexpr const char* ROOT_NOT_DELETED =
    " The directories below a drive's root are not deleted here ! ";
inline constexpr const char* DIRNAME_PROMPT = "Dirname :";

// The work of the file operations that the tree window asks for; the application installs them.
struct TreeActions {
  // Makes one directory at the full path; 0 when it was made (the status of make_one).
  int (*make_one)(std::string& path) = nullptr;
  // Removes every subdirectory of the directory at the full path, with its own boxes and report.
  int (*delete_subdirs)(const std::string& path) = nullptr;
};
// Installs the actions; null members bring back the defaults (a plain make directory; no removal).
void set_tree_actions(const TreeActions& actions);

// Shows the tree of the drive that `dir` begins with in `mode` at `position`. `window` is the caller's
// variable for the kept window (PLACE_KEEP and TREE_DRAW), null until the first call; temporary windows
// leave it null. `root` holds the tree (kept between calls beside a list, freed at the end of a temporary
// window). `out_key` receives the key that ended the window, or 0. `list_kind` is the caller's list kind.
// Returns the chosen path ("C:\DOS\UTIL"), or nothing.
std::optional<std::string> tree_window(std::string_view dir, int mode, int position, winlib::Window** window,
                                       platform::KeyCode& out_key, TreeNode& root, int list_kind);

}  // namespace tree
