// Reading one folder of a walk: opened below its parent with O_NOFOLLOW, its file system checked, its
// entries read in large batches (getdents64), ordered, and the facts the walk asks for read relative to
// the open folder.
#include "platform/files/walk_listing.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/files/file_time.h"
#include "platform/files/fs_info.h"
#include "platform/files/host_attributes.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

constexpr std::size_t kReadBytes = 64 * 1024;

// The kernel's directory record.
struct DirectoryRecord {
  std::uint64_t inode;
  std::int64_t offset;
  std::uint16_t length;
  std::uint8_t type;
  // The name runs on past this one declared byte up to its zero byte, so a record is used only
  // through a pointer into the read buffer; a copy of the struct would cut the name off.
  char name[1];
};

WalkKind kind_of_mode(mode_t mode) {
  if (S_ISDIR(mode)) {
    return WalkKind::directory;
  }
  if (S_ISLNK(mode)) {
    return WalkKind::link;
  }
  return S_ISREG(mode) ? WalkKind::file : WalkKind::special;
}

// The kind from the directory record; a file system that does not say gets one lstat.
WalkKind kind_of_record(int folder_fd, const DirectoryRecord* record) {
  switch (record->type) {
    case DT_REG:
      return WalkKind::file;
    case DT_DIR:
      return WalkKind::directory;
    case DT_LNK:
      return WalkKind::link;
    case DT_UNKNOWN:
      break;
    default:
      return WalkKind::special;
  }
  struct stat info {};
  // Without AT_SYMLINK_NOFOLLOW a link to a folder would be reported as a directory here, unlike
  // the DT_LNK case above.
  if (::fstatat(folder_fd, record->name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return WalkKind::file;  // vanished meanwhile: a visitor's own call will say so
  }
  return kind_of_mode(info.st_mode);
}

bool is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool stopping(const ListingRules& rules) {
  return rules.stopping != nullptr && rules.stopping->load(std::memory_order_relaxed);
}

// The OS/2 path of the entry `name` of the folder `folder_host`.
std::string os2_path_of(std::string_view folder_host, std::string_view name, const ListingRules& rules) {
  // With start_os2 "C:\src", a start host path "/home/u/src" (length 11), folder "/home/u/src/a/b"
  // and name "x.c", the result is "C:\src\a\b\x.c"; the + 1 below skips the slash after the start
  // path. In the start folder itself the middle part is left out.
  std::string path(rules.start_os2);
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  if (folder_host.size() > rules.start_host_length) {
    for (char c : folder_host.substr(rules.start_host_length + 1)) {
      path += c == '/' ? '\\' : c;
    }
    path += '\\';
  }
  path.append(name);
  return path;
}

}  // namespace

Listing::~Listing() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

// Runs on the open descriptor, so the folder judged is the one that will be read. A folder on its
// parent's device skips the tests, because the parent has already passed them; the start folder
// has no such parent and is tested for a pseudo file system regardless.
bool Listing::check(bool is_start, dev_t parent_device, const ListingRules& rules) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    error_ = result_of_errno(errno);
    refusal_ = WalkRefusal::unreadable;
    return false;
  }
  device_ = info.st_dev;
  if (device_ != parent_device || is_start) {
    if (is_pseudo_device(device_)) {
      // error_ stays NO_ERROR for both file system refusals, so a caller has to look at refusal_
      // to learn why the folder is left out.
      refusal_ = WalkRefusal::pseudo_file_system;
      return false;
    }
    if (rules.same_file_system && device_ != rules.start_device && !is_start) {
      refusal_ = WalkRefusal::other_file_system;
      return false;
    }
  }
  return true;
}

bool Listing::open(int parent_fd, const char* name, dev_t parent_device, bool is_start,
                   const ListingRules& rules) {
  fd_ = ::openat(parent_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) {
    int error = errno;
    // Both codes mean that the name is not a folder the walk may enter, for instance because it
    // was replaced by a file or a link after the parent was listed.
    error_ = error == ENOTDIR || error == ELOOP ? ERROR_PATH_NOT_FOUND : result_of_errno(error);
    refusal_ = WalkRefusal::unreadable;
    return false;
  }
  if (!check(is_start, parent_device, rules)) {
    ::close(fd_);
    // Keeps the destructor from closing the same number again, which another thread's file may
    // have by then.
    fd_ = -1;
    return false;
  }
  return true;
}

bool Listing::open_start(const std::string& host_path, bool through_link, ListingRules& rules) {
  // walk_totals passes `through_link` for paths of at most three characters, such as "C:\", so a
  // drive's root may itself be a link.
  fd_ = ::open(host_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (through_link ? 0 : O_NOFOLLOW));
  if (fd_ < 0) {
    int error = errno;
    error_ = error == ENOTDIR || error == ELOOP ? ERROR_PATH_NOT_FOUND : result_of_errno(error, host_path);
    refusal_ = WalkRefusal::unreadable;
    return false;
  }
  struct stat info {};
  // Has to be set before check(), and later open() calls compare against it when the walk stays on
  // one file system.
  rules.start_device = ::fstat(fd_, &info) == 0 ? info.st_dev : 0;
  if (!check(true, rules.start_device, rules)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  return true;
}

void Listing::read(const std::string& host_path, const ListingRules& rules) {
  auto buffer = std::make_unique_for_overwrite<char[]>(kReadBytes);
  for (;;) {
    if (stopping(rules)) {
      complete_ = false;
      break;
    }
    long got = ::syscall(SYS_getdents64, fd_, buffer.get(), kReadBytes);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      // Zero is the end of the folder and a negative value a failure; after a failure the entries
      // gathered so far are kept, but complete() is false.
      complete_ = got == 0;
      break;
    }
    for (long at = 0; at < got;) {
      const auto* record = reinterpret_cast<const DirectoryRecord*>(buffer.get() + at);
      // Steps on before the `continue` statements below, which would otherwise meet the same
      // record forever. Records vary in size, so the step is the record's own length.
      at += record->length;
      if (is_dot_or_dot_dot(record->name)) {
        continue;
      }
      ListedEntry entry;
      entry.kind = kind_of_record(fd_, record);
      entry.name_length = static_cast<std::uint32_t>(std::strlen(record->name));
      if (rules.keeps != nullptr && *rules.keeps &&
          !(*rules.keeps)(std::string_view(record->name, entry.name_length), entry.kind)) {
        continue;
      }
      // An offset, not a pointer, since names_ may move as it grows. The names "ab" and "c" are
      // stored at 0 and 3, each with its zero byte so that c_name() can go straight to a system
      // call.
      entry.name_at = static_cast<std::uint32_t>(names_.size());
      names_.append(record->name, entry.name_length + 1);
      entries_.push_back(entry);
    }
  }
  // Sorting comes before the facts, which are matched to entries by index alone.
  order(rules);
  if (rules.read_ahead != 0) {
    read_facts(host_path, rules);
  }
}

// Builds new containers and moves them in, so names and pointers obtained from this listing
// earlier are no longer valid. The descriptor stays open for opening the subfolders.
bool Listing::keep_only_folders() {
  std::string names;
  std::vector<ListedEntry> folders;
  for (const ListedEntry& entry : entries_) {
    if (entry.kind == WalkKind::directory) {
      ListedEntry kept = entry;
      // The name moves: in "a.txt", "src" the folder "src" goes from offset 6 to 0.
      kept.name_at = static_cast<std::uint32_t>(names.size());
      names.append(names_, entry.name_at, entry.name_length + 1);
      folders.push_back(kept);
    }
  }
  names_ = std::move(names);
  entries_ = std::move(folders);
  facts_ = {};
  return !entries_.empty();
}

// Without a `name_less` function names compare byte by byte, so "B" sorts before "a". The stable
// algorithms keep equal entries in the order they were read.
void Listing::order(const ListingRules& rules) {
  auto name_of = [this](const ListedEntry& entry) { return name(entry); };
  auto by_name = [&](const ListedEntry& a, const ListedEntry& b) {
    return rules.name_less != nullptr && *rules.name_less ? (*rules.name_less)(name_of(a), name_of(b))
                                                          : name_of(a) < name_of(b);
  };
  auto folder = [](const ListedEntry& entry) { return entry.kind == WalkKind::directory; };
  switch (rules.order) {
    case WalkOrder::as_read:
      break;
    case WalkOrder::files_first:
      std::stable_partition(entries_.begin(), entries_.end(),
                            [&](const ListedEntry& e) { return !folder(e); });
      break;
    case WalkOrder::by_name:
      std::stable_sort(entries_.begin(), entries_.end(), by_name);
      break;
    case WalkOrder::files_first_by_name:
      std::stable_sort(entries_.begin(), entries_.end(), [&](const ListedEntry& a, const ListedEntry& b) {
        // When just one is a folder, `a` goes first exactly if `b` is the folder; two of the same
        // sort compare by name.
        return folder(a) != folder(b) ? folder(b) : by_name(a, b);
      });
      break;
  }
}

void Listing::read_facts(const std::string& host_path, const ListingRules& rules) {
  // One slot per entry, including those skipped below, keeps facts_[i] paired with entries_[i].
  facts_.resize(entries_.size());
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (stopping(rules)) {
      complete_ = false;
      return;
    }
    const ListedEntry& entry = entries_[i];
    if (rules.wants_facts != nullptr && *rules.wants_facts &&
        !(*rules.wants_facts)(name(entry), entry.kind)) {
      continue;
    }
    read_walk_facts(fd_, c_name(entry), host_path, rules.read_ahead, facts_[i]);
    if ((rules.read_ahead & WALK_READ_PROBE) != 0 && rules.probe != nullptr && *rules.probe) {
      // The probe takes a reference to a flag, so a walk without one passes this constant false.
      static const std::atomic<bool> never{false};
      facts_[i].probe = (*rules.probe)(os2_path_of(host_path, name(entry), rules),
                                       rules.stopping != nullptr ? *rules.stopping : never);
    }
  }
}

void read_walk_facts(int folder_fd, const char* name, std::string_view folder_host, std::uint8_t wanted,
                     WalkFacts& out) {
  std::string host(folder_host);
  if (host.empty() || host.back() != '/') {
    host += '/';
  }
  host += name;
  bool xattrs = true;
  // -2 is kept apart from the value a read returns, so that the hidden step below reads the stored
  // bits only if the describe step has not supplied them.
  int stored = -2;  // not read yet
  if ((wanted & WALK_READ_STAT) != 0) {
    struct stat info {};
    if (::fstatat(folder_fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      out.stat_result = result_of_errno(errno, host);
    } else {
      // A folder's st_size measures its own directory data, not its contents, so it is reported as
      // 0.
      out.stat.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::uint64_t>(info.st_size);
      out.stat.mtime_seconds = info.st_mtim.tv_sec;
      out.stat.mtime_nanoseconds = static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
      out.stat.mode = info.st_mode & 07777;
      out.stat.device = info.st_dev;
      out.stat.inode = info.st_ino;
    }
  }
  if ((wanted & WALK_READ_DESCRIBE) != 0) {
    FindBuffer found;
    out.describe_result = describe_entry_at(folder_fd, name, host.c_str(), xattrs, found);
    out.attr = found.attr;
    out.size = found.size;
    out.write_date = found.write_date;
    out.write_time = found.write_time;
    if (out.describe_result == NO_ERROR) {
      stored = (found.attr & FILE_HIDDEN) != 0 ? FILE_HIDDEN : 0;
    }
  }
  if ((wanted & WALK_READ_HIDDEN) != 0) {
    // A leading dot is enough to hide an entry, which saves reading the stored bits.
    if (name[0] == '.') {
      out.hidden = true;
    } else {
      if (stored == -2) {
        stored = read_stored_bits_at(folder_fd, name, host.c_str(), xattrs);
      }
      // A negative value, such as a failed read, counts as not hidden.
      out.hidden = stored >= 0 && (stored & FILE_HIDDEN) != 0;
    }
  }
  // Marks the facts as present for Listing::facts(), even where a call failed; callers check
  // stat_result and describe_result for that.
  out.read = wanted;
}

}  // namespace platform
