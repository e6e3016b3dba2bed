// The desktop trash in the freedesktop.org layout, shared with other programs (trash-cli,
// gio): entries move into the home trash ($XDG_DATA_HOME/Trash) when they lie on its file system, else
// into the trash at the top of their own file system (.Trash/$UID or .Trash-$UID), each with an info
// file that names where it came from and when. Nothing here ever deletes what it was asked to trash.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dir_search.h"
#include "platform/system/result.h"

namespace platform {

// The home trash's folder (a host path); start-up sets it from the environment.
void set_home_trash(std::string host_dir);
[[nodiscard]] const std::string& home_trash();
// $XDG_DATA_HOME/Trash, else $HOME/.local/share/Trash (empty when neither is set).
[[nodiscard]] std::string home_trash_from(const char* xdg_data_home, const char* home);

// One trashed entry.
struct TrashItem {
  std::string trash;          // the trash folder that holds it (host path)
  std::string id;             // its name in the trash's files/ folder (and info/ with ".trashinfo")
  std::string original;       // the absolute host path it came from
  std::string deletion_date;  // "YYYY-MM-DDThh:mm:ss", empty when the info file gave none
  FindBuffer facts;           // the entry as it lies in the trash; the name is the original's own
};

// Moves the entry at `os2_path` (a link as the link) into the trash. ERROR_DISK_FULL or
// ERROR_WRITE_PROTECT when the trash cannot be written, ERROR_NOT_SAME_DEVICE when no trash on the
// entry's file system can take it, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ... On any failure the
// entry is where it was.
[[nodiscard]] Result move_to_trash(std::string_view os2_path);

// Every entry in the user's trashes (the home trash and the top-directory trashes of the mounted file
// systems) whose info file can be read and whose entry is there.
[[nodiscard]] std::vector<TrashItem> list_trash();

// Puts an entry back where it came from, making missing folders on the way. ERROR_FILE_EXISTS when
// something is there already; with `replace_existing` that is first moved into the trash itself.
[[nodiscard]] Result restore_from_trash(const TrashItem& item, bool replace_existing);

// Removes an entry (a folder with everything in it) and its info file for ever.
[[nodiscard]] Result erase_from_trash(const TrashItem& item);

// The original path as a drive path ("C:\DOC\A.TXT"), or the host path when no drive holds it.
[[nodiscard]] std::string shown_original(const TrashItem& item);

}  // namespace platform
