// Safe saving over the host's calls: link resolution, the backup name, the temporary file with the
// old file's metadata, and the rename that puts it in place.
#include "platform/files/replacement_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/files/drives.h"
#include "platform/files/os2_path.h"
#include "platform/system/exit_list.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

constexpr int kMaxLinkSteps = 40;
constexpr int kNameAttempts = 100;

// The temporary file that a signal's exit routine removes; one save at a time is covered.
char pending_temp[4096];
std::atomic<bool> pending_set{false};

void remove_pending_temp() {
  if (pending_set.exchange(false)) {
    (void)::unlink(pending_temp);  // async-signal-safe
  }
}

void remember_pending(const std::string& host) {
  static std::once_flag registered;
  std::call_once(registered, [] { exit_list_add(remove_pending_temp); });
  if (host.size() < sizeof pending_temp && !pending_set.load()) {
    std::memcpy(pending_temp, host.c_str(), host.size() + 1);
    pending_set.store(true);
  }
}

void forget_pending(const std::string& host) {
  if (pending_set.load() && host == pending_temp) {
    pending_set.store(false);
  }
}

std::string folder_of(const std::string& host) {
  std::size_t cut = host.rfind('/');
  return cut == 0 || cut == std::string::npos ? std::string("/") : host.substr(0, cut);
}

std::string read_link(const std::string& host) {
  std::vector<char> buffer(4096);
  ssize_t length = ::readlink(host.c_str(), buffer.data(), buffer.size());
  return length < 0 ? std::string() : std::string(buffer.data(), static_cast<std::size_t>(length));
}

// The host path a chain of links ends at; empty when it goes round in a circle.
std::string follow_links(std::string host) {
  for (int step = 0; step < kMaxLinkSteps; ++step) {
    struct stat info {};
    if (::lstat(host.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return host;
    }
    char* real = ::realpath(host.c_str(), nullptr);
    if (real != nullptr) {
      std::string resolved = real;
      ::free(real);
      return resolved;
    }
    std::string target = read_link(host);
    if (target.empty()) {
      return {};
    }
    host = lexical_host_path(target, folder_of(host));
  }
  return {};
}

std::string unique_temp_name(const std::string& folder, int attempt) {
  static std::atomic<unsigned> counter{0};
  auto seed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  seed ^= (static_cast<unsigned long long>(::getpid()) << 20) + counter++ * 7919ULL + attempt;
  constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = folder == "/" ? "/.~mv2" : folder + "/.~mv2";
  for (int i = 0; i < 6; ++i) {
    name += kDigits[seed % 36];
    seed /= 36;
  }
  return name;
}

// Copies every extended attribute of `from` that can be set on `fd` (ACLs included).
void copy_extended_attributes(const std::string& from, int fd) {
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) {
    return;
  }
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::listxattr(from.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < size;) {
    const char* name = names.data() + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) {
      continue;
    }
    std::vector<char> value(static_cast<std::size_t>(length) + 1);
    length = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (length >= 0) {
      (void)::fsetxattr(fd, name, value.data(), static_cast<std::size_t>(length), 0);
    }
  }
}

}  // namespace

Result resolve_save_target(std::string_view os2_path, SaveTarget& out) {
  out = {};
  std::string host;
  Result result = host_path(os2_path, host);
  if (result != NO_ERROR) {
    return result;
  }
  std::string final_host = follow_links(host);
  if (final_host.empty()) {
    return ERROR_PATH_NOT_FOUND;
  }
  if (final_host == host) {
    out.path = std::string(os2_path);
  } else if (os2_path_of_host(final_host, out.path) != NO_ERROR) {
    return ERROR_PATH_NOT_FOUND;
  }
  struct stat info {};
  out.exists = ::lstat(final_host.c_str(), &info) == 0;
  out.regular = out.exists && S_ISREG(info.st_mode);
  out.writable = !out.exists || ((info.st_mode & S_IWUSR) != 0 && ::access(final_host.c_str(), W_OK) == 0);
  return NO_ERROR;
}

Result ReplacementFile::create(std::string_view os2_target) {
  discard();
  Result result = host_path(os2_target, target_host_);
  if (result != NO_ERROR) {
    return result;
  }
  struct stat info {};
  unsigned mode = ::stat(target_host_.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0666;
  const std::string folder = folder_of(target_host_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name = unique_temp_name(folder, attempt);
    result = file_.open_host(name, Access::write, OpenFlags::create | OpenFlags::exclusive,
                             Share::deny_read_write, mode);
    if (result == NO_ERROR) {
      temp_host_ = name;
      remember_pending(name);
      return NO_ERROR;
    }
    if (result != ERROR_FILE_EXISTS) {
      return result;
    }
  }
  return result;
}

Result ReplacementFile::finish() {
  if (!file_.is_open()) {
    return ERROR_INVALID_HANDLE;
  }
  struct stat info {};
  if (::stat(target_host_.c_str(), &info) == 0) {
    int fd = file_.handle();
    (void)::fchown(fd, info.st_uid, info.st_gid);  // only the owner or root may; the rest is kept anyway
    copy_extended_attributes(target_host_, fd);
    if (::fchmod(fd, info.st_mode & 07777) != 0) {
      return result_of_errno(errno, temp_host_);
    }
  }
  // The bytes reach the disk before the name changes: a write error that the disk reports late shows
  // here, and a crash leaves the old file or the new one, never an empty one.
  if (::fsync(file_.handle()) != 0) {
    return result_of_errno(errno, temp_host_);
  }
  return file_.close();
}

namespace {

// True when an old backup may be replaced: none yet, or a file (or link) that is not read-only, as a
// delete would refuse a read-only one.
bool backup_replaceable(const std::string& backup) {
  struct stat info {};
  if (::lstat(backup.c_str(), &info) != 0) {
    return errno == ENOENT;
  }
  return !S_ISDIR(info.st_mode) && (S_ISLNK(info.st_mode) || (info.st_mode & S_IWUSR) != 0);
}

}  // namespace

ReplacementFile::Commit ReplacementFile::commit(std::string_view os2_backup) {
  if (temp_host_.empty() || file_.is_open()) {
    return Commit::replace_failed;
  }
  struct stat info {};
  std::string backup;
  if (!os2_backup.empty() && ::lstat(target_host_.c_str(), &info) == 0) {
    if (host_path(os2_backup, backup) != NO_ERROR || !backup_replaceable(backup)) {
      return Commit::backup_failed;
    }
  }
  if (backup.empty()) {
    return commit_by_rename({});  // one rename replaces the old file, if there is one
  }
  if (::renameat2(AT_FDCWD, temp_host_.c_str(), AT_FDCWD, target_host_.c_str(), RENAME_EXCHANGE) == 0) {
    // The temporary name now holds the old contents, which no clean-up may remove; they replace the
    // old backup in one step.
    forget_pending(temp_host_);
    if (::rename(temp_host_.c_str(), backup.c_str()) == 0) {
      temp_host_.clear();
      return Commit::done;
    }
    // Everything goes back: the old contents under the name, the new ones (discarded) here.
    if (::renameat2(AT_FDCWD, temp_host_.c_str(), AT_FDCWD, target_host_.c_str(), RENAME_EXCHANGE) == 0) {
      remember_pending(temp_host_);
    } else {
      temp_host_.clear();  // the old contents stay under the temporary name rather than be lost
    }
    return Commit::backup_failed;
  }
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    return Commit::replace_failed;
  }
  return commit_by_rename(backup);
}

// Where the file system cannot exchange two names (or the target is new): the old file gets a second
// name (or, without such names, is renamed to it), the new file takes the target's name, and the
// second name then replaces the old backup. A failure at any step puts the old file back.
ReplacementFile::Commit ReplacementFile::commit_by_rename(const std::string& backup) {
  std::string old_copy;
  bool moved_away = false;  // the old file left its name (no second names on this file system)
  if (!backup.empty()) {
    old_copy = unique_temp_name(folder_of(target_host_), 0);
    if (::link(target_host_.c_str(), old_copy.c_str()) != 0) {
      int error = errno;
      bool no_links =
          error == EPERM || error == EXDEV || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
      if (!no_links || ::rename(target_host_.c_str(), old_copy.c_str()) != 0) {
        return Commit::backup_failed;
      }
      moved_away = true;
    }
  }
  if (::rename(temp_host_.c_str(), target_host_.c_str()) != 0) {
    if (moved_away) {
      (void)::rename(old_copy.c_str(), target_host_.c_str());
    } else if (!old_copy.empty()) {
      (void)::unlink(old_copy.c_str());  // a second name of the old file, which is still in place
    }
    return Commit::replace_failed;
  }
  forget_pending(temp_host_);
  temp_host_.clear();
  if (!old_copy.empty() && ::rename(old_copy.c_str(), backup.c_str()) != 0) {
    // The old file goes back under its name; the new contents are still in the caller's hands.
    (void)::rename(old_copy.c_str(), target_host_.c_str());
    return Commit::backup_failed;
  }
  return Commit::done;
}

void ReplacementFile::discard() {
  (void)file_.close();
  if (!temp_host_.empty()) {
    (void)::unlink(temp_host_.c_str());
    forget_pending(temp_host_);
    temp_host_.clear();
  }
}

}  // namespace platform
