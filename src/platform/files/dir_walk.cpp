// The recursive directory walk: each folder is opened below its parent with O_NOFOLLOW, read whole
// into a list (so that visitors may remove entries while it is handed out), ordered and handed to
// the visitor; subfolders on another device are checked for pseudo file systems before they are read.
#include "platform/files/dir_walk.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/host_attributes.h"
#include "platform/files/os2_path.h"
#include "platform/system/host_error.h"

namespace platform {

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
  if (path.empty() || path.back() != '\\') {
    path += '\\';
  }
  path += os2_relative();
  return path;
}

namespace {

// One entry of a folder as it was read.
struct Child {
  std::string name;
  WalkKind kind = WalkKind::file;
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

// The kind from the directory entry; a file system that does not say gets one lstat.
WalkKind kind_of_entry(int folder_fd, const struct dirent* entry) {
  switch (entry->d_type) {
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
  if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return WalkKind::file;  // vanished meanwhile: a visitor's own call will say so
  }
  return kind_of_mode(info.st_mode);
}

bool is_dot_or_dot_dot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Reads every entry but "." and ".."; false when reading failed part way.
bool read_children(DIR* folder, std::vector<Child>& children) {
  int fd = ::dirfd(folder);
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(folder);
    if (entry == nullptr) {
      return errno == 0;
    }
    if (!is_dot_or_dot_dot(entry->d_name)) {
      children.push_back({entry->d_name, kind_of_entry(fd, entry)});
    }
  }
}

class Walker {
 public:
  Walker(WalkVisitor& visitor, const WalkOptions& options) : visitor_(visitor), options_(options) {}

  WalkEnd run(const std::string& full, const std::string& host);

 private:
  void order(std::vector<Child>& children) const;
  bool walk_folder(DIR* folder, int depth, dev_t device);
  void descend(const WalkEntry& entry, dev_t parent_device);
  // Opens a folder's descriptor, checks its file system and calls enter; the folder stream on
  // success, else nullptr (after the visitor has been told).
  DIR* open_folder(const WalkEntry& entry, int fd, dev_t parent_device, dev_t& device);
  WalkEntry entry_at(std::size_t name_start, int depth, WalkKind kind, int folder_fd,
                     const char* at_name) const;
  void step(WalkStep result) {
    if (result == WalkStep::stop) {
      stopped_ = true;
    }
  }

  WalkVisitor& visitor_;
  const WalkOptions& options_;
  std::string host_;  // the current entry's host path
  std::string start_os2_;
  std::size_t start_length_ = 0;
  dev_t start_device_ = 0;
  bool stopped_ = false;
};

WalkEntry Walker::entry_at(std::size_t name_start, int depth, WalkKind kind, int folder_fd,
                           const char* at_name) const {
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
  return entry;
}

void Walker::order(std::vector<Child>& children) const {
  auto by_name = [this](const Child& a, const Child& b) {
    return options_.name_less ? options_.name_less(a.name, b.name) : a.name < b.name;
  };
  auto files_before_folders = [](const Child& a, const Child& b) {
    return a.kind != WalkKind::directory && b.kind == WalkKind::directory;
  };
  switch (options_.order) {
    case WalkOrder::as_read:
      break;
    case WalkOrder::files_first:
      std::stable_sort(children.begin(), children.end(), files_before_folders);
      break;
    case WalkOrder::by_name:
      std::stable_sort(children.begin(), children.end(), by_name);
      break;
    case WalkOrder::files_first_by_name:
      std::stable_sort(children.begin(), children.end(), [&](const Child& a, const Child& b) {
        bool a_folder = a.kind == WalkKind::directory;
        bool b_folder = b.kind == WalkKind::directory;
        return a_folder != b_folder ? b_folder : by_name(a, b);
      });
      break;
  }
}

DIR* Walker::open_folder(const WalkEntry& entry, int fd, dev_t parent_device, dev_t& device) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    step(visitor_.not_entered(entry, WalkRefusal::unreadable, result_of_errno(error)));
    return nullptr;
  }
  device = info.st_dev;
  if (device != parent_device || entry.depth == 0) {
    if (is_pseudo_device(device)) {
      ::close(fd);
      step(visitor_.not_entered(entry, WalkRefusal::pseudo_file_system, NO_ERROR));
      return nullptr;
    }
    if (options_.same_file_system && device != start_device_ && entry.depth > 0) {
      ::close(fd);
      step(visitor_.not_entered(entry, WalkRefusal::other_file_system, NO_ERROR));
      return nullptr;
    }
  }
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    int error = errno;
    ::close(fd);
    step(visitor_.not_entered(entry, WalkRefusal::unreadable, result_of_errno(error)));
    return nullptr;
  }
  WalkStep result = visitor_.enter(entry);
  step(result);
  if (result != WalkStep::go_on) {
    ::closedir(folder);
    return nullptr;
  }
  return folder;
}

void Walker::descend(const WalkEntry& entry, dev_t parent_device) {
  int fd = ::openat(entry.folder_fd, entry.at_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    Result result = error == ENOTDIR || error == ELOOP ? ERROR_PATH_NOT_FOUND : result_of_errno(error);
    step(visitor_.not_entered(entry, WalkRefusal::unreadable, result));
    return;
  }
  dev_t device = 0;
  DIR* folder = open_folder(entry, fd, parent_device, device);
  if (folder == nullptr) {
    return;
  }
  std::size_t length = host_.size();
  std::size_t name_start = length - entry.name.size();
  bool complete = walk_folder(folder, entry.depth, device);
  host_.resize(length);  // the walk below may have moved the buffer: the entry's views are rebuilt
  ::closedir(folder);
  WalkEntry again = entry_at(name_start, entry.depth, entry.kind, entry.folder_fd, entry.at_name);
  WalkStep result = visitor_.leave(again, complete);
  if (!stopped_) {
    step(result);
  }
}

bool Walker::walk_folder(DIR* folder, int depth, dev_t device) {
  std::vector<Child> children;
  bool complete = read_children(folder, children);
  order(children);
  int fd = ::dirfd(folder);
  std::size_t length = host_.size();
  for (const Child& child : children) {
    if (stopped_) {
      break;
    }
    host_.resize(length);
    if (host_.empty() || host_.back() != '/') {
      host_ += '/';
    }
    std::size_t name_start = host_.size();
    host_ += child.name;
    WalkEntry entry = entry_at(name_start, depth + 1, child.kind, fd, child.name.c_str());
    if (child.kind == WalkKind::directory) {
      descend(entry, device);
    } else {
      step(visitor_.visit(entry));
    }
  }
  host_.resize(length);
  return complete && !stopped_;
}

WalkEnd Walker::run(const std::string& full, const std::string& host) {
  start_os2_ = full;
  host_.reserve(host.size() + 1024);
  host_ = host;
  start_length_ = host_.size();
  std::size_t name_start = host_.rfind('/') + 1;
  WalkEntry start = entry_at(name_start, 0, WalkKind::directory, AT_FDCWD, host.c_str());
  int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (full.size() <= 3 ? 0 : O_NOFOLLOW);
  int fd = ::open(host.c_str(), flags);
  if (fd < 0) {
    int error = errno;
    Result result = error == ENOTDIR || error == ELOOP ? ERROR_PATH_NOT_FOUND : result_of_errno(error, host);
    step(visitor_.not_entered(start, WalkRefusal::unreadable, result));
    return stopped_ ? WalkEnd::stopped : WalkEnd::completed;
  }
  struct stat info {};
  start_device_ = ::fstat(fd, &info) == 0 ? info.st_dev : 0;
  dev_t device = 0;
  DIR* folder = open_folder(start, fd, start_device_, device);
  if (folder != nullptr) {
    bool complete = walk_folder(folder, 0, device);
    host_.resize(start_length_);
    ::closedir(folder);
    WalkStep result =
        visitor_.leave(entry_at(name_start, 0, WalkKind::directory, AT_FDCWD, host.c_str()), complete);
    if (!stopped_) {
      step(result);
    }
  }
  return stopped_ ? WalkEnd::stopped : WalkEnd::completed;
}

}  // namespace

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
  struct stat info {};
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
  bool xattrs = true;
  std::string host(entry.host_path);
  Result result = describe_entry(entry.folder_fd, entry.at_name, host.c_str(), xattrs, out);
  if (result == NO_ERROR) {
    out.name = entry.os2_name();
  }
  return result;
}

bool walk_is_hidden(const WalkEntry& entry) {
  if (!entry.name.empty() && entry.name[0] == '.') {
    return true;
  }
  bool supported = true;
  std::string host(entry.host_path);
  int stored = read_stored_bits(host.c_str(), supported);
  return stored >= 0 && (stored & FILE_HIDDEN) != 0;
}

namespace {

// Sets the owner write bit of the folder that holds the entry when it lacks it; true when it did.
bool make_folder_writable(const WalkEntry& entry) {
  struct stat info {};
  if (entry.folder_fd != AT_FDCWD) {
    return ::fstat(entry.folder_fd, &info) == 0 && (info.st_mode & S_IWUSR) == 0 &&
           ::fchmod(entry.folder_fd, (info.st_mode & 07777) | S_IWUSR) == 0;
  }
  std::string host(entry.host_path);
  std::size_t cut = host.rfind('/');
  std::string parent = cut == 0 ? std::string("/") : host.substr(0, cut);
  return ::stat(parent.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0 &&
         ::chmod(parent.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

}  // namespace

Result walk_remove(const WalkEntry& entry) {
  int flags = entry.kind == WalkKind::directory ? AT_REMOVEDIR : 0;
  if (::unlinkat(entry.folder_fd, entry.at_name, flags) == 0) {
    return NO_ERROR;
  }
  int error = errno;
  if ((error == EACCES || error == EPERM) && make_folder_writable(entry) &&
      ::unlinkat(entry.folder_fd, entry.at_name, flags) == 0) {
    return NO_ERROR;
  }
  return result_of_errno(error == 0 ? errno : error, std::string(entry.host_path));
}

}  // namespace platform
