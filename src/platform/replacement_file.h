// Saving a file safely: the new contents go into a temporary file beside the old one, which is renamed
// over it only when every byte and the close succeeded; the old file's owner, permissions and extended
// attributes pass to the new one; a link is saved to what it points to.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "platform/result.h"

namespace platform {

// What a save finds at the path it is given.
struct SaveTarget {
  std::string path;      // the OS/2 path to write: the final target when the given path is a link
  bool exists = false;   // something exists at `path`
  bool regular = false;  // it is a regular file (only such a file may be replaced)
};

// Follows links from `os2_path` to the path a save writes (also for a link to a file not yet made).
// ERROR_PATH_NOT_FOUND when a link leads outside every drive or round in a circle.
[[nodiscard]] Result resolve_save_target(std::string_view os2_path, SaveTarget& out);

// Keeps the old contents of `os2_file` under `os2_backup`: an existing backup is deleted first (a
// read-only one is not, and ERROR_ACCESS_DENIED is returned), then the backup becomes a second name
// of the file, so the file itself stays in place until it is replaced. Where the file system has no
// such names the file is renamed instead. NO_ERROR when the file does not exist.
[[nodiscard]] Result keep_backup(std::string_view os2_file, std::string_view os2_backup, bool& renamed);

// Undoes a renaming backup: the backup gets the file's name again.
void restore_backup(std::string_view os2_file, std::string_view os2_backup);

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
  // target when it exists (what the user may not set is left), then closes it and reports whether
  // every byte reached the file.
  [[nodiscard]] Result finish();
  // Renames the temporary file over the target.
  [[nodiscard]] Result commit();
  // Removes the temporary file (nothing once committed).
  void discard();

 private:
  File file_;
  std::string temp_host_;
  std::string target_host_;
};

}  // namespace platform
