// File services on OS/2 paths over the host's calls.
#include "platform/files/file_ops.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/files/drives.h"
#include "platform/files/host_attributes.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

// Host path of an OS/2 path; a name that cannot be translated counts as missing.
Result resolve(std::string_view path, std::string& host) {
  // Only ERROR_INVALID_NAME is changed; other errors from host_path go to the caller as they are.
  Result result = host_path(path, host);
  return result == ERROR_INVALID_NAME ? ERROR_FILE_NOT_FOUND : result;
}

// Reads errno, so call it straight after the failing host call, before anything else can overwrite
// it.
Result errno_result(const std::string& host) {
  return result_of_errno(errno, host);
}

// Compares device and inode without following links, so a link and its target are different
// entries. If either name is missing the answer is false.
bool same_entry(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// True when `full` ("C:\X") is the root or the current directory of its drive.
bool is_current_or_root(const std::string& full) {
  // A full path of three characters, such as "C:\", can only be a root, so the current directory
  // is looked up only for longer paths.
  std::string current;
  return full.size() == 3 || (current_directory(full[0], current) == NO_ERROR && current == full);
}

}  // namespace

Result make_dir(std::string_view path) {
  std::string host;
  Result result = resolve(path, host);
  if (result != NO_ERROR) {
    return result == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : result;
  }
  if (::mkdir(host.c_str(), 0777) == 0) {
    return NO_ERROR;
  }
  result = errno_result(host);
  // mkdir reports an existing name and a missing parent as file errors; callers get
  // ERROR_ACCESS_DENIED for the first and ERROR_PATH_NOT_FOUND for the second.
  return result == ERROR_FILE_EXISTS      ? host_error_as(ERROR_ACCESS_DENIED)
         : result == ERROR_FILE_NOT_FOUND ? host_error_as(ERROR_PATH_NOT_FOUND)
                                          : result;
}

Result remove_dir(std::string_view path) {
  std::string full;
  std::string host;
  Result result = full_path(path, full);
  if (result == NO_ERROR) {
    result = resolve(full, host);
  }
  if (result != NO_ERROR) {
    return result == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : result;
  }
  // This has to be tested here, because the host's rmdir would remove an empty folder even if it
  // is a drive's current directory.
  if (is_current_or_root(full)) {
    return ERROR_CURRENT_DIRECTORY;
  }
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0) {
    return ERROR_PATH_NOT_FOUND;
  }
  // rmdir fails on a symbolic link, so the link itself is unlinked and the folder behind it stays.
  if (S_ISLNK(info.st_mode)) {
    return ::unlink(host.c_str()) == 0 ? NO_ERROR : errno_result(host);
  }
  if (!S_ISDIR(info.st_mode)) {
    return ERROR_PATH_NOT_FOUND;
  }
  return ::rmdir(host.c_str()) == 0 ? NO_ERROR : errno_result(host);
}

Result delete_file(std::string_view path) {
  std::string host;
  Result result = resolve(path, host);
  if (result != NO_ERROR) {
    return result;
  }
  struct stat info {};
  if (::lstat(host.c_str(), &info) != 0) {
    return errno_result(host);
  }
  // The host's unlink looks at the permissions of the folder, not of the file, so the read-only
  // rule is enforced here. Mode 0444 is refused and 0644 passes. Links skip the test because their
  // own mode bits say nothing about being read-only.
  if (S_ISDIR(info.st_mode) || (!S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0)) {
    return ERROR_ACCESS_DENIED;
  }
  return ::unlink(host.c_str()) == 0 ? NO_ERROR : errno_result(host);
}

Result move_path(std::string_view from, std::string_view to) {
  std::string from_full;
  std::string to_full;
  Result result = full_path(from, from_full);
  if (result == NO_ERROR) {
    result = full_path(to, to_full);
  }
  if (result != NO_ERROR) {
    return result;
  }
  // Drive letters are compared before any host path is built, so a move from C: to D: fails even
  // if both lie on one host file system.
  if (from_full[0] != to_full[0]) {
    return ERROR_NOT_SAME_DEVICE;
  }
  std::string from_host;
  std::string to_host;
  result = resolve(from_full, from_host);
  if (result == NO_ERROR) {
    result = resolve(to_full, to_host);
  }
  if (result != NO_ERROR) {
    return result;
  }
  struct stat info {};
  // Checking the source first reports its absence against its own path; later failures are
  // reported against the target.
  if (::lstat(from_host.c_str(), &info) != 0) {
    return errno_result(from_host);
  }
  // A new spelling of the same name (on a case-folding file system) is a plain rename.
  int flags = same_entry(from_host, to_host) ? 0 : RENAME_NOREPLACE;
  // With RENAME_NOREPLACE the test for an existing target and the rename are one step. For
  // "readme" to "README" on a case-folding file system the flag would make the rename fail on its
  // own source, hence 0 there.
  int done =
      ::renameat2(AT_FDCWD, from_host.c_str(), AT_FDCWD, to_host.c_str(), static_cast<unsigned>(flags));
  // errno is tested before lstat, which could change it. The plain rename would overwrite a
  // target, so it is used only when lstat finds none.
  if (done != 0 && errno == EINVAL && flags != 0 && ::lstat(to_host.c_str(), &info) != 0) {
    done = ::rename(from_host.c_str(), to_host.c_str());  // no RENAME_NOREPLACE on this file system
  }
  if (done == 0) {
    return NO_ERROR;
  }
  result = errno_result(to_host);
  return result == ERROR_FILE_EXISTS || result == ERROR_INVALID_PARAMETER || result == ERROR_DIR_NOT_EMPTY
             ? host_error_as(ERROR_ACCESS_DENIED)
             : result;
}

Result path_info(std::string_view path, FindBuffer& out) {
  std::string host;
  Result result = resolve(path, host);
  if (result != NO_ERROR) {
    return result;
  }
  bool xattrs = true;
  result = describe_entry(AT_FDCWD, host.c_str(), host.c_str(), xattrs, out);
  if (result == NO_ERROR) {
    std::string full;
    (void)full_path(path, full);
    // The name comes from the host path, not from the caller's text: a host path ending in
    // "/docs/a.txt" gives "a.txt". A full path of up to three characters is a root and has no
    // name.
    out.name = full.size() <= 3 ? std::string() : host.substr(host.rfind('/') + 1);
  }
  return result;
}

Result get_attributes(std::string_view path, std::uint8_t& attr) {
  FindBuffer info;
  Result result = path_info(path, info);
  // 0 can also be a real attribute value, so callers must look at the result code to tell a
  // failure.
  attr = result == NO_ERROR ? info.attr : 0;
  return result;
}

// Every failure reads as false, including a name that cannot be translated or a parent folder that
// may not be searched.
bool path_exists(std::string_view path) {
  std::string host;
  struct stat info {};
  return resolve(path, host) == NO_ERROR && ::lstat(host.c_str(), &info) == 0;
}

Result file_size(std::string_view path, std::uint64_t& size) {
  FindBuffer info;
  Result result = path_info(path, info);
  // An empty file also gives 0; only the result code tells it from a failure.
  size = result == NO_ERROR ? info.size : 0;
  return result;
}

Result get_file_time(std::string_view path, FileTime& stamp) {
  FindBuffer info;
  Result result = path_info(path, info);
  stamp = {info.write_date, info.write_time};
  return result;
}

Result set_file_time(std::string_view path, FileTime stamp) {
  std::string host;
  Result result = resolve(path, host);
  std::int64_t seconds = 0;
  // The path is resolved before the stamp is unpacked, so when both are bad the path error is
  // returned.
  if (result == NO_ERROR) {
    result = unpack_file_time(stamp, seconds);
  }
  if (result != NO_ERROR) {
    return result;
  }
  // UTIME_OMIT leaves the access time alone; only the modification time is set, to a whole second.
  struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
  return ::utimensat(AT_FDCWD, host.c_str(), times, 0) == 0 ? NO_ERROR : errno_result(host);
}

}  // namespace platform
