// Folder watches over inotify, one instance per DirWatch, read without blocking.
#include "platform/watch/dir_watch.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"

namespace platform {
namespace {

// Creation, removal, renames, writes and attribute or time changes of the entries, and the folder's
// own end. A file's unlink while another program holds it open is reported at once (IN_EXCL_UNLINK
// keeps the folder from reporting that program's later writes).
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY | IN_ATTRIB |
                                IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// The end of the folder is tested first and wins over the other bits. IN_UNMOUNT is not in kMask
// because the kernel reports it without being asked. Creation, writes and attribute changes have
// no branch of their own and come out as `changed`.
WatchEventKind kind_of(std::uint32_t mask) {
  if ((mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) != 0) {
    return WatchEventKind::folder_gone;
  }
  if ((mask & IN_DELETE) != 0) {
    return WatchEventKind::removed;
  }
  if ((mask & IN_MOVED_FROM) != 0) {
    return WatchEventKind::moved_from;
  }
  if ((mask & IN_MOVED_TO) != 0) {
    return WatchEventKind::moved_to;
  }
  return WatchEventKind::changed;
}

}  // namespace

// Non-blocking mode is what lets read_events read until nothing is left. If the call fails fd_ is
// negative, and then add returns -1 and read_events 0.
DirWatch::DirWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

DirWatch::~DirWatch() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

int DirWatch::add(std::string_view os2_dir) {
  std::string host;
  if (fd_ < 0 || host_path(os2_dir, host) != NO_ERROR || !has_change_notification(os2_dir)) {
    return -1;
  }
  struct stat info {};
  int watch = ::inotify_add_watch(fd_, host.c_str(), kMask);
  if (watch < 0 || ::stat(host.c_str(), &info) != 0) {
    return -1;
  }
  // inotify returns the same number when a folder is added again on one instance, so `users`
  // counts the adds and each needs its own remove.
  Watched& watched = watched_[watch];
  ++watched.users;
  watched.host = host;
  // Device and inode are kept so that presence can tell this folder from another one made later at
  // the same path.
  watched.device = info.st_dev;
  watched.inode = info.st_ino;
  return watch;
}

void DirWatch::remove(int watch) {
  auto found = watched_.find(watch);
  if (found == watched_.end()) {
    return;
  }
  if (--found->second.users == 0) {
    // Events still queued for this number are dropped by read_events, which ignores watches
    // missing from the map.
    watched_.erase(found);
    (void)::inotify_rm_watch(fd_, watch);
  }
}

// Asks the file system afresh and not the event queue. A folder deleted and made again under its
// name gives `replaced`; a missing path, or one that is no longer a folder, gives `gone`.
DirWatch::Presence DirWatch::presence(int watch) const {
  auto found = watched_.find(watch);
  struct stat info {};
  if (found == watched_.end() || ::stat(found->second.host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return Presence::gone;
  }
  return info.st_dev == found->second.device && info.st_ino == found->second.inode ? Presence::same
                                                                                   : Presence::replaced;
}

// Appends to `out` and returns how many events were added, so what the caller already had there
// stays.
std::size_t DirWatch::read_events(std::vector<WatchEvent>& out) {
  if (fd_ < 0) {
    return 0;
  }
  std::size_t before = out.size();
  // A read fails if the next event does not fit, so the buffer must hold at least one header with
  // the longest name.
  alignas(inotify_event) std::array<char, 64 * 1024> buffer;
  for (;;) {
    ssize_t got = ::read(fd_, buffer.data(), buffer.size());
    if (got <= 0) {
      break;  // EAGAIN: nothing more waits
    }
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      inotify_event event{};
      std::memcpy(&event, buffer.data() + at, sizeof event);
      const char* name = buffer.data() + at + sizeof event;
      // Records vary in length: a 16-byte header with a name field of 16 moves `at` on by 32.
      // `name` is taken before the step.
      at += static_cast<ssize_t>(sizeof event + event.len);
      // Must come before the map lookup: an overflow belongs to no watch and would be dropped
      // there. Events were lost, so a reader can no longer rely on the sequence.
      if ((event.mask & IN_Q_OVERFLOW) != 0) {
        out.push_back({-1, WatchEventKind::overflow, 0, false, {}});
        continue;
      }
      if ((event.mask & IN_IGNORED) != 0) {
        watched_.erase(event.wd);  // the host ended the watch (folder gone, or removed by us)
        continue;
      }
      if (watched_.find(event.wd) == watched_.end()) {
        continue;
      }
      WatchEvent taken;
      taken.watch = event.wd;
      taken.kind = kind_of(event.mask);
      // The two halves of one rename carry the same cookie, which lets them be paired.
      taken.cookie = event.cookie;
      taken.directory = (event.mask & IN_ISDIR) != 0;
      if (event.len > 0) {
        // The name field is padded with zero bytes, so `len` can exceed the real length. Events
        // about the folder itself have no name and leave it empty.
        taken.name.assign(name, ::strnlen(name, event.len));
      }
      out.push_back(std::move(taken));
    }
  }
  return out.size() - before;
}

}  // namespace platform
