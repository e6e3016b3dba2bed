// Saving a file safely: the new contents go into a temporary file beside the old one, which is renamed
// over it only when every byte and the close succeeded; the old file's owner, permissions and extended
// attributes pass to the new one; a link is saved to what it points to.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/file_io.h"
#include "platform/system/result.h"

namespace platform {

// What a save finds at the path it is given.
struct SaveTarget {
  std::string path;       // the OS/2 path to write: the final target when the given path is a link
  bool exists = false;    // something exists at `path`
  bool regular = false;   // it is a regular file (only such a file may be replaced)
  bool writable = false;  // it may be written: not read-only (the owner's write bit) and open to this user
};

// Follows links from `os2_path` to the path a save writes (also for a link to a file not yet made).
// ERROR_PATH_NOT_FOUND when a link leads outside every drive or round in a circle.
[[nodiscard]] Result resolve_save_target(std::string_view os2_path, SaveTarget& out);

// A temporary file that replaces a target file. The destructor removes the temporary file unless it
// was committed; so does the exit list when the program is ended by a signal meanwhile.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ~ReplacementFile() { discard(); }
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Creates the empty temporary file in the folder of `os2_target` (a resolved target).
  [[nodiscard]] Result create(std::string_view os2_target);
  [[nodiscard]] File& file() { return file_; }
  // Gives the temporary file the owner, group, extended attributes and permission bits of the
  // target when it exists (what the user may not set is left), then flushes it to the disk, closes it
  // and reports whether every byte reached the file.
  [[nodiscard]] Result finish();
  // How a commit ended.
  enum class Commit {
    done,            // the new file is in place (and the old contents under the backup name)
    backup_failed,   // the backup name could not be had: nothing changed (a read-only backup is kept)
    replace_failed,  // the new file could not be put in place: nothing changed
  };
  // Puts the finished temporary file in place of the target. When the target exists and `os2_backup`
  // is not empty, its old contents stay under that name (an existing backup is deleted first). The
  // target's name never goes missing: the two files change places in one step where the file system
  // can, else the backup is made a second name of the old file before the new one takes its place.
  [[nodiscard]] Commit commit(std::string_view os2_backup = {});
  // Removes the temporary file (nothing once committed).
  void discard();

 private:
  Commit commit_by_rename(const std::string& backup);

  File file_;
  std::string temp_host_;
  std::string target_host_;
};

}  // namespace platform
