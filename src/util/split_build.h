// Splitting a file into numbered parts of a chosen size and building it again from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace util {

// " Define File Split " for the file (an OS/2 path, relative to the current folder or full), then
// the parts NAME.000, NAME.001, ... in the chosen folder. 0 when done, 1 after an error or a cancel
// (the message has been shown).
int split_file(std::string_view path);

// "BUILD" for any part of a split file, then the file again in the chosen folder; the parts are
// deleted after a good build and kept after a bad one. 0 when done, 1 after an error.
int build_file(std::string_view path);

// The work of the two commands once their dialogs have been answered (also for tests and benchmarks).
struct SplitRequest {
  std::string destination = ".\\";  // the typed folder
  std::uint64_t part_size = 360000;
  bool fit_to_disk = false;
};
int split_parts(std::string_view path, const SplitRequest& request);
int build_parts(std::string_view path, std::string_view destination);

}  // namespace util
