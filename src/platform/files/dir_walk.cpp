// The recursive directory walk: each folder is opened below its parent with O_NOFOLLOW, read whole
// into a listing (so that visitors may remove entries while it is handed out), ordered and handed to
// the visitor; subfolders on another device are checked for pseudo file systems before they are read.
// With workers, the listings of the folders ahead come from the read-ahead.
#include "platform/files/dir_walk.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/host_attributes.h"
#include "platform/files/os2_path.h"
#include "platform/files/walk_listing.h"
#include "platform/files/walk_read_ahead.h"
#include "platform/system/host_error.h"

namespace platform {

// The defaults let a visitor override only the events it needs. With the default not_entered, a
// folder that cannot be opened is passed over and the walk goes on.
WalkStep WalkVisitor::enter(const WalkEntry&) {
  return WalkStep::go_on;
}
WalkStep WalkVisitor::visit(const WalkEntry&) {
  return WalkStep::go_on;
}
WalkStep WalkVisitor::leave(const WalkEntry&, bool) {
  return WalkStep::go_on;
}
WalkStep WalkVisitor::not_entered(const WalkEntry&, WalkRefusal, Result) {
  return WalkStep::go_on;
}

// Converts name by name, because os2_name_of_host takes a single name and the separators must
// change as well: "lib/a.c" gives "lib", then "\", then "a.c".
std::string WalkEntry::os2_relative() const {
  std::string path;
  path.reserve(relative.size());
  std::string_view rest = relative;
  while (!rest.empty()) {
    std::size_t cut = rest.find('/');
    path += os2_name_of_host(rest.substr(0, cut));
    if (cut == std::string_view::npos) {
      break;
    }
    path += '\\';
    rest.remove_prefix(cut + 1);
  }
  return path;
}

std::string WalkEntry::os2_name() const {
  return os2_name_of_host(name);
}

std::string WalkEntry::os2_path() const {
  std::string path(start_os2);
  if (relative.empty()) {
    return path;
  }
  // A drive root such as "C:\" already ends in the separator; "C:\SRC" does not.
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  path += os2_relative();
  return path;
}

namespace {

using Clock = std::chrono::steady_clock;

// A folder read on the walk's thread counts as slow from this long; the read-ahead starts once this
// many of a window of reads were slow. A warm read of a small folder takes some microseconds.
constexpr Clock::duration kSlowRead = std::chrono::microseconds(100);
constexpr int kSlowReadsToStart = 4;
constexpr int kReadWindow = 64;

// Walks depth first on the calling thread, which also makes every visitor call. One buffer, host_,
// holds the current path for all levels: each level appends a name and cuts the buffer back
// afterwards. The options are kept by reference and rules_ points into them, so they must outlive
// the walker.
class Walker {
 public:
  Walker(WalkVisitor& visitor, const WalkOptions& options) : visitor_(visitor), options_(options) {
    rules_.order = options.order;
    rules_.same_file_system = options.same_file_system;
    rules_.keeps = &options.keeps;
    rules_.read_ahead = options.read_ahead;
    rules_.name_less = &options.name_less;
    rules_.wants_facts = &options.wants_facts;
    rules_.probe = &options.probe;
    // Starting at once skips the trial in note_read; otherwise the workers wait for slow reads.
    if (options.workers > 0 && options.workers_at_once) {
      read_ahead_ = std::make_unique<ReadAhead>(options.workers, rules_);
    }
  }

  WalkEnd run(const std::string& full, const std::string& host);

 private:
  bool walk_folder(const std::shared_ptr<Listing>& listing, int depth);
  void descend(const WalkEntry& entry, const Listing& parent, std::shared_ptr<Listing> read);
  WalkEntry entry_at(std::size_t name_start, int depth, WalkKind kind, int folder_fd, const char* at_name,
                     const WalkFacts* facts = nullptr) const;
  // Runs `read` (an open or a read of a folder on the walk's own thread) and adds its time to `spent`.
  template <typename Read>
  void read_here(Read&& read, Clock::duration& spent) {
    auto start = Clock::now();
    read();
    spent += Clock::now() - start;
  }
  // Starts the read-ahead once the walk's own reads turn slow: a few of a window of reads took long
  // enough that the disk, not the cache, served them (or a probe read file contents). On a warm
  // cache one thread walks faster than it could hand folders over.
  void note_read(Clock::duration spent);
  void step(WalkStep result) {
    // A stop is final: stopped_ is never cleared, and the read-ahead is told once. Other answers
    // change nothing here; descend and run act on them.
    if (result == WalkStep::stop && !stopped_) {
      stopped_ = true;
      if (read_ahead_) {
        read_ahead_->stop();
      }
    }
  }

  WalkVisitor& visitor_;
  const WalkOptions& options_;
  ListingRules rules_;
  // Declared after rules_, so it is destroyed first and the rules are still there while it shuts
  // down.
  std::unique_ptr<ReadAhead> read_ahead_;
  int reads_in_window_ = 0;
  int slow_reads_in_window_ = 0;
  std::string host_;  // the current entry's host path
  std::string start_os2_;
  std::size_t start_length_ = 0;
  bool stopped_ = false;
};

// The name, host path and relative path are views into host_, good only until that buffer changes.
// For the start "/data/src" (length 9) and "/data/src/lib/a.c", name_start is 14: the name is
// "a.c" and the relative path, from 10 on, is "lib/a.c".
WalkEntry Walker::entry_at(std::size_t name_start, int depth, WalkKind kind, int folder_fd,
                           const char* at_name, const WalkFacts* facts) const {
  WalkEntry entry;
  std::string_view host(host_);
  entry.name = host.substr(name_start);
  entry.host_path = host;
  entry.relative = host.size() > start_length_ ? host.substr(start_length_ + 1) : std::string_view();
  entry.start_os2 = start_os2_;
  entry.depth = depth;
  entry.kind = kind;
  entry.folder_fd = folder_fd;
  entry.at_name = at_name;
  entry.facts = facts;
  return entry;
}

// The fourth slow read in a window starts the workers. After 64 reads without that, both counts
// return to 0, so three slow reads in one window and one in the next do not add up.
void Walker::note_read(Clock::duration spent) {
  if (read_ahead_ || options_.workers <= 0 || stopped_) {
    return;
  }
  if (spent >= kSlowRead) {
    ++slow_reads_in_window_;
  }
  if (slow_reads_in_window_ >= kSlowReadsToStart) {
    read_ahead_ = std::make_unique<ReadAhead>(options_.workers, rules_);
  } else if (++reads_in_window_ == kReadWindow) {
    reads_in_window_ = 0;
    slow_reads_in_window_ = 0;
  }
}

// Takes one subfolder through open, enter, read, its entries and leave. A listing handed in by the
// read-ahead is already open and read; a null one means that both are done here.
void Walker::descend(const WalkEntry& entry, const Listing& parent, std::shared_ptr<Listing> read) {
  std::shared_ptr<Listing> folder = std::move(read);
  bool ahead = folder != nullptr;
  Clock::duration spent{};
  if (!ahead) {
    folder = std::make_shared<Listing>();
    read_here([&] { (void)folder->open(parent.fd(), entry.at_name, parent.device(), false, rules_); }, spent);
  }
  // Refusals from either route arrive here, so the visitor hears of them on the walk's thread and
  // in walk order.
  if (folder->fd() < 0) {
    step(visitor_.not_entered(entry, folder->refusal(), folder->error()));
    return;
  }
  WalkStep entered = visitor_.enter(entry);
  step(entered);
  // A folder that the visitor declines gets no leave call, and without read-ahead it is not even
  // read.
  if (entered != WalkStep::go_on) {
    return;
  }
  if (!ahead) {
    // Adds to the time of the open above; the time the visitor spent in enter is not counted as
    // disk time.
    read_here([&] { folder->read(host_, rules_); }, spent);
    note_read(spent);
  }
  std::size_t length = host_.size();
  std::size_t name_start = length - entry.name.size();
  bool complete = walk_folder(folder, entry.depth);
  host_.resize(length);  // the walk below may have moved the buffer: the entry's views are rebuilt
  folder.reset();
  // at_name and the facts do not point into host_, so they carry over unchanged.
  WalkEntry again =
      entry_at(name_start, entry.depth, entry.kind, entry.folder_fd, entry.at_name, entry.facts);
  // Called for an entered folder even after a stop, with complete false; the answer then no longer
  // matters.
  WalkStep result = visitor_.leave(again, complete);
  if (!stopped_) {
    step(result);
  }
}

bool Walker::walk_folder(const std::shared_ptr<Listing>& listing, int depth) {
  const std::vector<ListedEntry>& entries = listing->entries();
  std::shared_ptr<ReadAhead::Batch> batch;
  // Queued before the first entry is visited, so workers can read subfolders while the visitor is
  // busy. If the read-ahead starts partway through this folder, its remaining subfolders are still
  // read here.
  if (read_ahead_ && !stopped_) {
    std::vector<std::uint32_t> folders;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].kind == WalkKind::directory) {
        folders.push_back(static_cast<std::uint32_t>(i));
      }
    }
    if (!folders.empty()) {
      batch = read_ahead_->queue(listing, host_, folders);
    }
  }
  std::size_t folder_item = 0;
  std::size_t length = host_.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (stopped_) {
      break;
    }
    const ListedEntry& child = entries[i];
    // The previous child's name is still in the buffer and must be cut off first.
    host_.resize(length);
    if (host_.empty() || host_.back() != '/') {
      host_ += '/';
    }
    std::size_t name_start = host_.size();
    host_.append(listing->name(child));
    WalkEntry entry =
        entry_at(name_start, depth + 1, child.kind, listing->fd(), listing->c_name(child), listing->facts(i));
    if (child.kind == WalkKind::directory) {
      // Items are numbered by folder, not by entry: with a.c, lib, m.c, src the queue got 1 and 3,
      // so lib takes item 0 and src item 1. Every directory must take its item, or later ones
      // would receive the wrong listing.
      std::shared_ptr<Listing> read = batch ? read_ahead_->take(*batch, folder_item++) : nullptr;
      descend(entry, *listing, std::move(read));
    } else {
      step(visitor_.visit(entry));
    }
  }
  // Reached after a stop too, since the loop breaks instead of returning.
  if (batch) {
    read_ahead_->finish(*batch);
  }
  host_.resize(length);
  // Speaks for this folder's own listing only: a subfolder that was refused or read in part does
  // not make its parent incomplete.
  return listing->complete() && !stopped_;
}

WalkEnd Walker::run(const std::string& full, const std::string& host) {
  start_os2_ = full;
  // Spare room saves most reallocations, but deeper paths may still move the buffer, so no view
  // may be kept across a descent.
  host_.reserve(host.size() + 1024);
  host_ = host;
  start_length_ = host_ == "/" ? 0 : host_.size();  // the host root's entries are "/NAME"
  rules_.start_os2 = start_os2_;
  rules_.start_host_length = start_length_;
  std::size_t name_start = host_.rfind('/') + 1;
  // The start has no parent descriptor, so it is named by its full host path with AT_FDCWD.
  // make_folder_writable recognizes it by that.
  WalkEntry start = entry_at(name_start, 0, WalkKind::directory, AT_FDCWD, host.c_str());
  auto listing = std::make_shared<Listing>();
  // Three characters or fewer means a drive's root, such as "C:\".
  if (!listing->open_start(host, full.size() <= 3, rules_)) {
    step(visitor_.not_entered(start, listing->refusal(), listing->error()));
    return stopped_ ? WalkEnd::stopped : WalkEnd::completed;
  }
  WalkStep entered = visitor_.enter(start);
  step(entered);
  if (entered == WalkStep::go_on) {
    listing->read(host_, rules_);
    bool complete = walk_folder(listing, 0);
    host_.resize(start_length_);
    listing.reset();
    WalkStep result =
        visitor_.leave(entry_at(name_start, 0, WalkKind::directory, AT_FDCWD, host.c_str()), complete);
    if (!stopped_) {
      step(result);
    }
  }
  return stopped_ ? WalkEnd::stopped : WalkEnd::completed;
}

}  // namespace

int walk_workers() {
  unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; that gives 2 workers, and 16
  // cores give 4.
  return static_cast<int>(std::clamp(cores, 2U, 4U));
}

// The result covers only turning the start into a host path. A start that cannot be opened goes to
// not_entered, and the call still returns NO_ERROR.
Result walk_directory(std::string_view start_os2, WalkVisitor& visitor, const WalkOptions& options,
                      WalkEnd& end) {
  end = WalkEnd::completed;
  std::string full;
  Result result = full_path(start_os2, full);
  std::string host;
  if (result == NO_ERROR) {
    result = host_path(full, host);
  }
  if (result != NO_ERROR) {
    return result;
  }
  Walker walker(visitor, options);
  end = walker.run(full, host);
  return NO_ERROR;
}

Result walk_stat(const WalkEntry& entry, WalkStat& out) {
  // Facts date from when the folder was listed, so a change made since then does not show. A
  // failed read is kept as well and returned as its result.
  if (entry.facts != nullptr && (entry.facts->read & WALK_READ_STAT) != 0) {
    out = entry.facts->stat;
    return entry.facts->stat_result;
  }
  struct stat info {};
  // A link is described itself, not its target. On failure the output stays untouched.
  if (::fstatat(entry.folder_fd, entry.at_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return result_of_errno(errno, std::string(entry.host_path));
  }
  out.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
  out.mtime_seconds = info.st_mtim.tv_sec;
  out.mtime_nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
  out.mode = info.st_mode & 07777;
  out.device = info.st_dev;
  out.inode = info.st_ino;
  return NO_ERROR;
}

Result walk_describe(const WalkEntry& entry, FindBuffer& out) {
  if (entry.facts != nullptr && (entry.facts->read & WALK_READ_DESCRIBE) != 0) {
    out.attr = entry.facts->attr;
    out.size = entry.facts->size;
    out.write_date = entry.facts->write_date;
    out.write_time = entry.facts->write_time;
    out.name = entry.os2_name();
    return entry.facts->describe_result;
  }
  // Local to the call: what one entry shows about extended attribute support is not remembered for
  // the next.
  bool xattrs = true;
  std::string host(entry.host_path);
  Result result = describe_entry_at(entry.folder_fd, entry.at_name, host.c_str(), xattrs, out);
  if (result == NO_ERROR) {
    out.name = entry.os2_name();
  }
  return result;
}

bool walk_is_hidden(const WalkEntry& entry) {
  // The cheapest test comes first: a leading dot decides without any read of stored bits.
  if (!entry.name.empty() && entry.name[0] == '.') {
    return true;
  }
  if (entry.facts != nullptr && (entry.facts->read & WALK_READ_HIDDEN) != 0) {
    return entry.facts->hidden;
  }
  bool supported = true;
  std::string host(entry.host_path);
  int stored = read_stored_bits_at(entry.folder_fd, entry.at_name, host.c_str(), supported);
  // A negative value means that no bits could be had, and the entry then counts as not hidden.
  return stored >= 0 && (stored & FILE_HIDDEN) != 0;
}

namespace {

// Sets the owner write bit of the folder that holds the entry when it lacks it; true when it did.
bool make_folder_writable(const WalkEntry& entry) {
  struct stat info {};
  // Answers true only when it really changed the mode, for example 0555 to 0755; if the bit was
  // already set, a second attempt at removal would be pointless. The bit is not taken away again
  // afterwards.
  if (entry.folder_fd != AT_FDCWD) {
    return ::fstat(entry.folder_fd, &info) == 0 && (info.st_mode & S_IWUSR) == 0 &&
           ::fchmod(entry.folder_fd, (info.st_mode & 07777) | S_IWUSR) == 0;
  }
  std::string host(entry.host_path);
  std::size_t cut = host.rfind('/');
  // For "/src" the cut is at 0 and the parent is "/"; for "/data/src" it is "/data".
  std::string parent = cut == 0 ? std::string("/") : host.substr(0, cut);
  return ::stat(parent.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0 &&
         ::chmod(parent.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace

// A directory must be empty to be removed, so a visitor deleting a tree calls this for folders
// from leave, after their entries are gone.
Result walk_remove(const WalkEntry& entry) {
  int flags = entry.kind == WalkKind::directory ? AT_REMOVEDIR : 0;
  if (::unlinkat(entry.folder_fd, entry.at_name, flags) == 0) {
    return NO_ERROR;
  }
  // Saved at once, because the calls below overwrite errno; when the retry fails too, the first
  // error is the one reported.
  int error = errno;
  if ((error == EACCES || error == EPERM) && make_folder_writable(entry) &&
      ::unlinkat(entry.folder_fd, entry.at_name, flags) == 0) {
    return NO_ERROR;
  }
  return result_of_errno(error == 0 ? errno : error, std::string(entry.host_path));
}

}  // namespace platform
