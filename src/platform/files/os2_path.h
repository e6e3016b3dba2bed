// OS/2 path texts: drive letters, separators, "." and "..", full paths and the length limit.
// Pure text work, no file system access, so every rule can be tested and fuzzed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// Longest path, in characters, that the system accepts.
inline constexpr std::size_t MAX_PATH_CHARS = 255;

// The current directory of a drive, without the drive: "\" for the root, else "\SRC\LIB".
using DriveDirLookup = std::function<std::string(char drive)>;

// The upper-case drive letter that `path` begins with ("c:\x" gives 'C'), or 0 when it names none.
[[nodiscard]] char path_drive(std::string_view path);

// True for "\" and "/".
[[nodiscard]] constexpr bool is_path_separator(char c) {
  return c == '\\' || c == '/';
}

// Number of characters in a UTF-8 text (a byte outside valid UTF-8 counts as one).
[[nodiscard]] std::size_t text_chars(std::string_view text);

// Makes `path` absolute the way the system does: a missing drive is `current_drive`, a relative path
// starts at that drive's current directory, "/" separates like "\", empty, "." and ".." components
// are resolved (".." at the root stays there) and the result is "C:\SRC\MAIN.C" ("C:\" for a root).
// Wildcards pass through. Returns ERROR_INVALID_DRIVE for a bad drive letter, ERROR_INVALID_NAME for
// an empty path or one holding a NUL, ERROR_FILENAME_EXCED_RANGE when the result exceeds
// MAX_PATH_CHARS (it is never cut).
[[nodiscard]] Result make_full_path(std::string_view path, char current_drive, const DriveDirLookup& dir_of,
                                    std::string& out);

// The part of a full path after "C:\", with "/" separators: "SRC/MAIN.C" ("" for a root).
[[nodiscard]] std::string full_path_tail_as_host(std::string_view full_path);

// Splits a path at its last separator: "C:\SRC\*.C" gives "C:\SRC\" and "*.C", "C:*.C" gives "C:"
// and "*.C", "NAME" gives "" and "NAME".
void split_last_component(std::string_view path, std::string_view& folder, std::string_view& name);

// Resolves a host path lexically against `host_cwd` (used when it is relative): "//", "." and ".."
// are folded and the result starts with "/" and has no trailing "/" (except "/" itself).
[[nodiscard]] std::string lexical_host_path(std::string_view path, std::string_view host_cwd);

}  // namespace platform
