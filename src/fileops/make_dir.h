// Checking a directory name and making a directory with all of its missing parents.
#pragma once

#include <string>

namespace fileops {

// Directory status codes.
inline constexpr int DIR_MISSING = 0;   // the name does not exist (for the makers: it was made)
inline constexpr int DIR_EXISTS = 2;    // the name is a directory, or the root of a ready drive
inline constexpr int DIR_CRITICAL = 3;  // a file has the name, the root cannot be reached, or making failed
inline constexpr int DIR_BAD_NAME = 4;  // empty, a bare drive such as C:, or refused by the name check

// Makes `path` absolute (written back), then classifies it.
[[nodiscard]] int check_dir(std::string& path);

// Makes one directory when check_dir says it is missing.
[[nodiscard]] int make_one(std::string& path);

// Checks the name, then makes every missing directory of the path from the top down. `path` holds
// the absolute form afterwards.
[[nodiscard]] int make_path(std::string& path);
// make_path for a path whose names come from the disk (a copy rebuilding its source's folders): no name
// check, since every name the host holds must be reachable whatever the user level.
[[nodiscard]] int make_found_path(std::string& path);

// make_path with its messages: 0 when the directory exists afterwards (made now or before), else the
// status code.
[[nodiscard]] int make_directory(std::string& path);

}  // namespace fileops
