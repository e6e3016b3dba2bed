// Deleting files and whole directory trees: delete_file, remove_tree, delete_tree and delete_subdirs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileops {

// Deletes one file (a link is removed, never what it points to). When the first try fails the file's
// read-only attribute is cleared (never through a link) and it is tried once more; when that fails too,
// "\nError : File %s not deleted !" names `shown` (the path when empty). True when it is gone.
[[nodiscard]] bool delete_file(std::string_view path, std::string_view shown = {});

// The same without the message; the platform result.
[[nodiscard]] int remove_file_quietly(std::string_view path);

// Counters of one recursive delete: files tried and directories removed.
struct DeleteCounts {
  std::int32_t files = 0;
  std::int32_t directories = 0;
};

// Removes every file in `directory` and below it, then the directory itself. Never enters a link,
// another file system or a pseudo file system, and refuses a drive's root. Hidden entries are removed
// too, whatever the user level (it decides only what lists show). Esc between files asks " Cancel
// operation ? ". 1 when everything was removed, else 0. `counts` are raised as it goes.
[[nodiscard]] int remove_tree(std::string_view directory, DeleteCounts& counts);

// remove_tree with the counter box and the final "%d Files and %d Directories deleted !".
[[nodiscard]] int delete_tree(std::string_view directory);

// Like delete_tree, but removes only the subdirectories of `directory` (each whole); its own files and
// the directory itself stay.
[[nodiscard]] int delete_subdirs(std::string_view directory);

}  // namespace fileops
