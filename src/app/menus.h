// The menu bar of the file-list screen with its four pulldowns, the command codes its entries yield,
// and the question whether a command works on the actual file or on the selected files.
#pragma once

#include "platform/keys/key_codes.h"

namespace filelist {
struct FileList;
}
namespace winlib {
struct MenuBar;
}

namespace app {

using platform::KeyCode;

// Command codes of menu entries; no keyboard produces them.
inline constexpr KeyCode CMD_COPY_TREE = 0x1002;     // copy with subdirectories
inline constexpr KeyCode CMD_SPLIT = 0x1003;         // split a file
inline constexpr KeyCode CMD_BUILD = 0x1004;         // build a file from its parts
inline constexpr KeyCode CMD_SHELL = 0x1005;         // command shell
inline constexpr KeyCode CMD_FILE_FIND = 0x1006;     // find files on the drive
inline constexpr KeyCode CMD_ABOUT = 0x1007;         // the help page about the program
inline constexpr KeyCode CMD_COMPARE = 0x1008;       // compare files
inline constexpr KeyCode CMD_DIFFERENCES = 0x1009;   // file differences
inline constexpr KeyCode CMD_SEARCH_TREE = 0x100A;   // text search in a directory tree
inline constexpr KeyCode CMD_COMMAND_TREE = 0x100B;  // a command in every subdirectory
inline constexpr KeyCode CMD_ATTRIBUTE = 0x100C;     // these six: the actual or the selected files
inline constexpr KeyCode CMD_EDIT = 0x100D;
inline constexpr KeyCode CMD_COPY = 0x100E;
inline constexpr KeyCode CMD_DELETE = 0x100F;
inline constexpr KeyCode CMD_MOVE = 0x1010;
inline constexpr KeyCode CMD_TEXT_SEARCH = 0x1011;
inline constexpr KeyCode CMD_DISPLAY_MODE = 0x1012;  // bring the screen to the display mode
inline constexpr KeyCode CMD_TRASH_LIST = 0x1013;    // the list of the trashed entries

// Help topic of the About entry's page.
inline constexpr int ABOUT_TOPIC = 51;
// Help topics of the trash list and of the Setup entries Live Lists and Trash.
inline constexpr int TRASH_LIST_TOPIC = 82;
inline constexpr int LIVE_LISTS_TOPIC = 115;
inline constexpr int TRASH_SETUP_TOPIC = 116;

// The menu bar on the top row: File, Directory, Special and Setup.
[[nodiscard]] winlib::MenuBar& main_menu_bar();

// Turns the codes of the commands that work on the actual file or on the selected files into the
// matching key. With selected files present a small menu asks which is meant; Esc there gives 0.
// Other keys pass unchanged.
[[nodiscard]] KeyCode choose_target(KeyCode key, const filelist::FileList& list);

}  // namespace app
