// Reading the current directory into a file list, and re-reading one entry after an operation.
#pragma once

#include <cstdint>
#include <string>

#include "filelist/directory_source.h"
#include "filelist/file_list.h"

namespace filelist {

// Texts of the boxes that reading shows.
inline constexpr const char* READING_MESSAGE = " Reading directory   ";
inline constexpr const char* ACCESS_ERROR_MESSAGE = "ACESS ERROR";

// The boxes and keyboard that reading uses. The defaults show nothing and never cancel; the
// application installs one that opens the real boxes.
class ReadDirectoryUi {
 public:
  virtual ~ReadDirectoryUi() = default;
  // Opens and closes the message window READING_MESSAGE (single lists only).
  virtual void show_reading() {}
  virtual void hide_reading() {}
  // Shows ACCESS_ERROR_MESSAGE in a message box that waits for a key.
  virtual void show_access_error() {}
  // True when a key is waiting, it is Esc, and " Cancel operation ? " is answered yes.
  [[nodiscard]] virtual bool cancel_requested() { return false; }
};

// Installs the boxes that read_directory uses; null brings back the silent defaults.
void set_read_directory_ui(ReadDirectoryUi* ui);

// Gives the full path of a global-list entry's directory ("C:\SRC") for refresh_entry; the tree
// installs it. Returns false when it has none.
using DirPathFunction = bool (*)(const tree::TreeNode* dir, std::string& path);
void set_dir_path_function(DirPathFunction function);
// The full path of a global-list entry's directory through the installed function; false without one.
[[nodiscard]] bool dir_path_of(const tree::TreeNode* dir, std::string& path);
// The full path of a global-list entry: its directory, a "\" unless that ends with one, and its name.
// Just the name for an entry without a directory.
[[nodiscard]] std::string entry_full_path(const ListEntry& node);

// The folder that holds an entry: a global list's entry's tree directory ("C:\SRC"), else "" (the
// entries of any other list lie in the current directory).
[[nodiscard]] std::string entry_folder(const ListEntry& node, const FileList& list);

// The search attributes of a list: system files always, hidden ones above the Beginner level,
// directories unless the list is of kind 2.
[[nodiscard]] std::uint8_t search_attributes(std::uint16_t kind);

// True when a directory read of `list` under `mask` would take the entry that `found` describes: its
// hidden, system and directory bits are among the list's search attributes and it passes the mask.
// The name is lower-cased first on a drive that folds case, as the read does.
[[nodiscard]] bool entry_accepted(const FileList& list, const char* mask, platform::FindBuffer& found);

// Reads the current directory of the current drive into `list`, its chain written through `head_ref`:
// every entry that passes `mask` (directories other than "." pass any mask), directories first, in the
// order of reading under the current sort mode. A directory that cannot be searched leaves one
// placeholder entry ("..", a directory, after an access error; else " "). The list's `cursor` is set to
// the first entry. Returns 0.
int read_directory(ListEntry** head_ref, const char* mask, FileList& list);
// The same with the given boxes and drives.
int read_directory(ListEntry** head_ref, const char* mask, FileList& list, ReadDirectoryUi& ui,
                   DirectorySource& source);

// Takes the current drive's label, file-system type and allocation figures into `list` again (the free
// space changes without the directory being read).
void refresh_drive_facts(FileList& list);
void refresh_drive_facts(FileList& list, DirectorySource& source);

// Re-reads the attributes, size, date and time of one entry from the disk and corrects `total_bytes`.
// Nothing is done for "..". Returns the directory search's result (0 when found).
[[nodiscard]] platform::Result refresh_entry(ListEntry& node, FileList& list);
[[nodiscard]] platform::Result refresh_entry(ListEntry& node, FileList& list, DirectorySource& source);

}  // namespace filelist
