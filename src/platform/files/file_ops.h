// File services on OS/2 paths: folders, delete, move, attributes, time stamps and entry information.
// Every service returns an OS/2 result code and never follows a path outside the drive table.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files/dir_search.h"
#include "platform/files/file_time.h"
#include "platform/system/result.h"

namespace platform {

// Creates one folder. ERROR_ACCESS_DENIED when the name exists, ERROR_PATH_NOT_FOUND when its parent
// does not.
[[nodiscard]] Result make_dir(std::string_view path);

// Removes an empty folder (a link to a folder is removed as the link). ERROR_CURRENT_DIRECTORY for a
// drive's current directory or root, ERROR_DIR_NOT_EMPTY, ERROR_PATH_NOT_FOUND ...
[[nodiscard]] Result remove_dir(std::string_view path);

// Deletes a file; a link is removed, never what it points to. ERROR_ACCESS_DENIED for a folder or a
// read-only file (clear the read-only bit first, as OS/2 requires).
[[nodiscard]] Result delete_file(std::string_view path);

// Whether a move may replace an existing target.
enum class MoveTarget : std::uint8_t {
  keep,     // an existing target fails the move
  replace,  // an existing file (never a folder) is replaced in one step
};

// Renames or moves a file or folder on one drive. ERROR_NOT_SAME_DEVICE across drives or host file
// systems, ERROR_ACCESS_DENIED when the target exists (nothing is overwritten unless `target` is
// MoveTarget::replace and the target is a file).
[[nodiscard]] Result move_path(std::string_view from, std::string_view to,
                               MoveTarget target = MoveTarget::keep);

// The attributes as a directory search reports them (FILE_* bits).
[[nodiscard]] Result get_attributes(std::string_view path, std::uint8_t& attr);

// Sets read-only (owner write permission: set clears every write bit, clear sets the owner's) and the
// hidden, system and archive bits (kept in the extended attribute where the file system allows it).
// The directory and link bits are ignored.
[[nodiscard]] Result set_attributes(std::string_view path, std::uint8_t attr);

[[nodiscard]] Result get_file_time(std::string_view path, FileTime& stamp);
[[nodiscard]] Result set_file_time(std::string_view path, FileTime stamp);

// Everything a directory search would report for the entry that `path` names, without pattern or
// attribute filter. `out.name` is the last component in its OS/2 spelling (empty for a drive root).
[[nodiscard]] Result path_info(std::string_view path, FindBuffer& out);

// True when the entry exists (a broken link exists too).
[[nodiscard]] bool path_exists(std::string_view path);

// Size of a file in bytes (0 for a folder).
[[nodiscard]] Result file_size(std::string_view path, std::uint64_t& size);

}  // namespace platform
