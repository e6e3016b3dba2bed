// The one recursive directory walk that every tree operation uses (directory size, recursive delete,
// copy with subdirectories, command recursive, tree scan, file find).
//
// The walk descends below open folders (openat with O_NOFOLLOW), takes each entry's kind from the
// directory entry and stats only where the file system does not say, never follows a symbolic link,
// never enters a pseudo file system (proc, sysfs, ...) and, when asked, stays on the start folder's
// file system. It skips exactly "." and "..". A visitor sees every entry; folders get a call before
// (pre-order) and after (post-order) their contents, and every call may stop the walk.
//
// While a call runs, `WalkEntry::folder_fd` is the open folder that holds the entry, so a visitor
// can work on the entry relative to it (the helpers at the end of this file do that for it) without
// the host resolving the whole path again.
//
// With WalkOptions::workers, worker threads read the folders the walk will enter next (their entries
// in order and the facts the walk asks for) while the visitor works, once reading them is slow; the
// visitor still gets every call on the calling thread, in exactly the order of a walk without workers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/dir_search.h"
#include "platform/system/result.h"

namespace platform {

// What a directory entry is. A symbolic link is always `link`, whatever it points to.
enum class WalkKind : std::uint8_t {
  file,       // a regular file
  directory,  // a folder (a real one, never a link to one)
  link,       // a symbolic link, never followed
  special,    // a FIFO, socket or device
};

// Why a folder was not entered (see WalkVisitor::not_entered).
enum class WalkRefusal : std::uint8_t {
  unreadable,          // it could not be opened or read; `error` says why
  pseudo_file_system,  // proc, sysfs, devtmpfs, ... (never entered)
  other_file_system,   // another mount below the start, with WalkOptions::same_file_system
};

// Facts about one entry, read without following a link.
struct WalkStat {
  std::uint64_t size = 0;          // bytes (0 for folders)
  std::int64_t mtime_seconds = 0;  // last write, seconds since 1970
  std::uint32_t mtime_nanoseconds = 0;
  std::uint32_t mode = 0;  // permission bits (07777)
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

// What a walk reads for its entries ahead of the visitor (WalkOptions::read_ahead), so that
// walk_stat, walk_is_hidden and walk_describe answer from memory.
inline constexpr std::uint8_t WALK_READ_STAT = 1;      // walk_stat's facts
inline constexpr std::uint8_t WALK_READ_HIDDEN = 2;    // walk_is_hidden's answer
inline constexpr std::uint8_t WALK_READ_DESCRIBE = 4;  // walk_describe's facts (all but the name)
inline constexpr std::uint8_t WALK_READ_PROBE = 8;     // the answer of WalkOptions::probe

// The facts read ahead for one entry.
struct WalkFacts {
  std::uint8_t read = 0;  // the WALK_READ_* bits that were read
  bool hidden = false;
  Result stat_result = NO_ERROR;
  WalkStat stat;
  Result describe_result = NO_ERROR;
  std::uint8_t attr = 0;
  std::uint64_t size = 0;
  std::uint16_t write_date = 0;
  std::uint16_t write_time = 0;
  bool probe = false;
};

// One entry as the walk reports it. The views are valid during the call only.
struct WalkEntry {
  std::string_view name;       // the last component as the host spells it ("" for the host root)
  std::string_view host_path;  // the entry's full host path
  std::string_view relative;   // the path below the start folder, "/"-separated ("" for the start)
  std::string_view start_os2;  // the start folder as an absolute OS/2 path ("C:\SRC")
  int depth = 0;               // 0 for the start folder, 1 for its entries, ...
  WalkKind kind = WalkKind::file;
  int folder_fd = -1;                // the open folder that holds the entry (see walk_* helpers)
  const char* at_name = "";          // the entry's name relative to `folder_fd` (a full path for the start)
  const WalkFacts* facts = nullptr;  // what was read ahead for it, or null

  // The entry's OS/2 path: the start's OS/2 path, "\" and the relative part with "\" separators,
  // each name in its OS/2 spelling (os2_name_of_host).
  [[nodiscard]] std::string os2_path() const;
  // The relative part as an OS/2 path below the start ("SUB\X.TXT"), each name in its OS/2 spelling.
  [[nodiscard]] std::string os2_relative() const;
  // The entry's name in its OS/2 spelling.
  [[nodiscard]] std::string os2_name() const;
};

// What a visitor tells the walk after each call.
enum class WalkStep : std::uint8_t {
  go_on,  // carry on
  skip,   // from enter: do not enter this folder (leave is not called for it); elsewhere as go_on
  stop,   // end the whole walk now: no further call but the pending leave calls of open folders
};

// The calls a walk makes. Every method has a default that goes on, so a visitor overrides only
// what it needs.
class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  // A folder has been opened and is about to be read (pre-order), the start folder first.
  virtual WalkStep enter(const WalkEntry& folder);
  // An entry that is not entered: a file, link or special file.
  virtual WalkStep visit(const WalkEntry& entry);
  // All of a folder's entries have been handled, or the walk is stopping (post-order). `complete`
  // is false when the walk stopped inside it or reading its list of entries failed part way.
  virtual WalkStep leave(const WalkEntry& folder, bool complete);
  // A folder that was not entered, and why. `error` is the result code for `unreadable`.
  virtual WalkStep not_entered(const WalkEntry& folder, WalkRefusal reason, Result error);
};

// In what order a folder's entries are handed to the visitor.
enum class WalkOrder : std::uint8_t {
  as_read,             // the host's order; folders are entered as they come
  files_first,         // first every non-folder entry, then the folders (each group as read)
  by_name,             // all entries sorted by name (byte order, or `WalkOptions::name_less`)
  files_first_by_name  // files_first, each group sorted by name
};

struct WalkOptions {
  WalkOrder order = WalkOrder::as_read;
  // Do not enter folders on another file system than the start folder's (as rm and du -x).
  bool same_file_system = false;
  // The entries to hand out (all when it is empty): the others are left out as each folder is read,
  // so that a walk pays nothing for entries its visitor would pass over (the files of a tree scan,
  // the names a file find does not look for). A folder left out is not entered. With workers it
  // runs on their threads.
  std::function<bool(std::string_view name, WalkKind kind)> keeps;
  // Comparison for the by-name orders; empty means byte order. With workers it runs on their threads.
  std::function<bool(std::string_view, std::string_view)> name_less;
  // The facts read ahead for each entry (WALK_READ_* bits), for the entries `wants_facts` accepts
  // (all when it is empty; with workers it runs on their threads).
  std::uint8_t read_ahead = 0;
  std::function<bool(std::string_view name, WalkKind kind)> wants_facts;
  // A check of an entry that reads nothing but the entry (a text search of a file), given its OS/2
  // path; with WALK_READ_PROBE its answer is kept in WalkFacts::probe. With workers it runs on their
  // threads, side by side, and ends early (its answer unused) once `stopping` is set.
  std::function<bool(const std::string& os2_path, const std::atomic<bool>& stopping)> probe;
  // Threads that read the next folders ahead of the visitor; 0 reads each folder when the walk
  // reaches it. A folder is read ahead before the visitor has seen the entries in front of it, so a
  // visitor that changes other folders than the one it is in (a command run on every file) keeps 0.
  // At most this many folders are held read ahead at any time. The workers start once the walk's
  // own reads turn slow (the disk serves them, or a probe reads files), since on a warm cache one
  // thread walks faster than it hands folders over; `workers_at_once` starts them with the walk.
  int workers = 0;
  bool workers_at_once = false;
};

// The number of read-ahead workers a walk takes on this machine.
[[nodiscard]] int walk_workers();

// How a walk ended.
enum class WalkEnd : std::uint8_t {
  completed,  // every reachable entry was visited
  stopped,    // a visitor call returned WalkStep::stop
};

// Walks the folder `start_os2` (an OS/2 path; made absolute) and everything below it. The start
// folder is entered even when it is a drive root that is itself a link on the host; any other start
// that is a link is refused as `unreadable` (ERROR_PATH_NOT_FOUND), so no walk goes through a link.
// Returns the start's failure (ERROR_PATH_NOT_FOUND, ERROR_INVALID_DRIVE, ...) only when it cannot
// even be named; a start that cannot be opened is reported to not_entered and the walk completes.
[[nodiscard]] Result walk_directory(std::string_view start_os2, WalkVisitor& visitor,
                                    const WalkOptions& options, WalkEnd& end);

// Reads the entry's facts (fstatat on its folder).
[[nodiscard]] Result walk_stat(const WalkEntry& entry, WalkStat& out);

// Everything a directory search reports for the entry (attributes with the stored bits, size, packed
// stamp); `out.name` is the entry's OS/2 name. A link is described as what it points to, with FILE_LINK.
[[nodiscard]] Result walk_describe(const WalkEntry& entry, FindBuffer& out);

// True when the entry is hidden: its name begins with "." or it carries the stored hidden bit (one
// read of the extended attribute, which a file system without them answers at once).
[[nodiscard]] bool walk_is_hidden(const WalkEntry& entry);

// Removes the entry: a folder with rmdir, anything else (a link too) with unlink. When the host
// refuses because the folder holding the entry is read-only (no owner write permission), that
// folder's owner write bit is set and the removal tried once more; search bits are never changed.
[[nodiscard]] Result walk_remove(const WalkEntry& entry);

}  // namespace platform
