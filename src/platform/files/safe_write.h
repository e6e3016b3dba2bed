// Writing a file of the program's own (setup file, help file) so that a full disk or a crash never
// leaves a cut file: the new content goes into a temporary file beside it, which replaces the old
// file only when every byte reached the disk.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// Makes `size` bytes from `data` the content of the file at `os2_path`. The old file (or what a link
// there points to) keeps its content until the new one is complete, and the new file keeps the old
// one's owner, permissions and extended attributes (a new file gets 0666 less the umask). On failure
// nothing is left behind: ERROR_DISK_FULL, ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND ... as the host
// reports.
[[nodiscard]] Result replace_file(std::string_view os2_path, const void* data, std::size_t size);

}  // namespace platform
