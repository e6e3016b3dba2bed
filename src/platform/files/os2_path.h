// OS/2 path texts: drive letters, separators, "." and "..", full paths and the length limit.
// Pure text work, no file system access, so every rule can be tested and fuzzed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// Longest path, in characters, that the system accepts: the host's own limit (PATH_MAX less its zero).
// A host path longer than that in bytes is refused by the host itself (ERROR_FILENAME_EXCED_RANGE).
inline constexpr std::size_t MAX_PATH_CHARS = 4095;
// Longest name, in characters: a host name of 255 bytes, each byte a three-character stand-in at most.
inline constexpr std::size_t MAX_NAME_CHARS = 3 * 255;

// Every host name has an OS/2 spelling. A host name may hold "\", which an OS/2 path takes for its
// separator; in an OS/2 name it is written as the stand-in "`5C" (grave accent, then the byte's code in
// hex), which a user sees and types. A "`" of the host name is written "`60" where the text after it
// would otherwise read as a stand-in ("`5C" or "`60", either case), and stays as it is elsewhere, so
// that each OS/2 name stands for exactly one host name and back. Only these two stand-ins are read
// back: "`2F" never makes a "/".
inline constexpr char NAME_STAND_IN = '`';

// The OS/2 spelling of one host name (no "/" in it): "a\b" gives "a`5Cb", "x`60" gives "x`6060", and
// "x`y" stays "x`y".
[[nodiscard]] std::string os2_name_of_host(std::string_view host_name);
// The host name of one OS/2 name (no "\" in it): the reverse of os2_name_of_host.
[[nodiscard]] std::string host_name_of_os2(std::string_view os2_name);
// True when a host name's OS/2 spelling differs from it.
[[nodiscard]] bool host_name_needs_stand_in(std::string_view host_name);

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

// The part of a full path after "C:\", with "/" separators and each name as the host spells it:
// "SRC/MAIN.C" ("" for a root), "A`5CB\C" gives "A\B/C".
[[nodiscard]] std::string full_path_tail_as_host(std::string_view full_path);

// Splits a path at its last separator: "C:\SRC\*.C" gives "C:\SRC\" and "*.C", "C:*.C" gives "C:"
// and "*.C", "NAME" gives "" and "NAME".
void split_last_component(std::string_view path, std::string_view& folder, std::string_view& name);

// Resolves a host path lexically against `host_cwd` (used when it is relative): "//", "." and ".."
// are folded and the result starts with "/" and has no trailing "/" (except "/" itself).
[[nodiscard]] std::string lexical_host_path(std::string_view path, std::string_view host_cwd);

}  // namespace platform
