// The count and total size of everything below a folder, read by several threads at once: the form of
// the walk for a directory size, which needs neither an order nor a visitor. It keeps every rule of
// walk_directory (the same listings: no link is followed, no pseudo file system entered, exactly "."
// and ".." skipped, each folder opened below its parent with O_NOFOLLOW); a folder that cannot be
// opened or read is left out without a word.
//
// Workers take folders from one shared stack, newest first, read them, count the entries that are not
// folders and push the subfolders. A worker holds the names of the one folder it reads; the stack holds
// only the names of subfolders still to read, along the paths being walked. The calling thread only
// waits and asks `cancel` every few hundredths of a second.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/files/dir_walk.h"
#include "platform/system/result.h"

namespace platform {

struct TotalsOptions {
  // Do not enter folders on another file system than the start folder's.
  bool same_file_system = false;
  // Which entries count, by their host name; empty counts every one. It runs on the workers' threads,
  // side by side, so it must not touch shared state.
  std::function<bool(std::string_view host_name)> counts;
  // Threads that read folders; 0 takes walk_workers().
  int workers = 0;
};

struct WalkTotals {
  std::uint64_t entries = 0;  // files, links and special files that count (never folders)
  std::uint64_t bytes = 0;    // their sizes as lstat gives them (an entry that vanished adds nothing)
  WalkEnd end = WalkEnd::completed;
};

// Counts the entries below the folder `start_os2` (an OS/2 path; made absolute) that are not folders
// and adds up their sizes. The start is opened as walk_directory opens it. `cancel`, when given, is
// asked on the calling thread before anything is read and then every few hundredths of a second while
// the workers read; true stops every worker, leaves `totals` with what was counted until then and
// `end` stopped. Returns the start's failure only when it cannot even be named.
[[nodiscard]] Result walk_totals(std::string_view start_os2, const TotalsOptions& options, WalkTotals& totals,
                                 const std::function<bool()>& cancel = {});

}  // namespace platform
