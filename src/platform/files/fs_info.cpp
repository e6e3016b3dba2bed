// File-system queries for a drive, from statvfs and /proc/self/mountinfo.
#include "platform/files/fs_info.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/files/drives.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

// Counted in characters, not bytes; see volume_label.
constexpr std::size_t kLabelChars = 11;
constexpr std::uint32_t kSectorBytes = 512;

constexpr std::string_view kFatTypes[] = {"vfat", "msdos", "exfat", "fat", "umsdos"};
constexpr std::string_view kPseudoTypes[] = {
    "proc", "sysfs",  "devtmpfs", "devpts",  "cgroup", "cgroup2",   "debugfs",     "tracefs", "securityfs",
    "bpf",  "pstore", "configfs", "fusectl", "mqueue", "hugetlbfs", "binfmt_misc", "autofs"};

// File systems whose changes can come from another machine, which no local notification reports.
constexpr std::string_view kNetworkTypes[] = {"nfs",    "nfs4", "cifs",      "smb3",       "smbfs",
                                              "ceph",   "9p",   "afs",       "coda",       "ncpfs",
                                              "lustre", "gfs2", "glusterfs", "fuse.sshfs", "fuse.rclone"};

// Host file-system types by device, read from /proc/self/mountinfo and read again on a miss.
class MountTypes {
 public:
  // The lock is held over the lookup, the read and the store, so threads missing on the same
  // device read the mount table once. The type is returned as a copy, which stays valid after the
  // lock is released.
  std::string type_of(dev_t device) {
    std::lock_guard lock(mutex_);
    auto found = types_.find(device);
    if (found != types_.end()) {
      return found->second;
    }
    std::ifstream file("/proc/self/mountinfo");
    std::stringstream text;
    text << file.rdbuf();
    std::string type = mount_type_of_device(text.str(), major(device), minor(device));
    types_[device] = type;
    return type;
  }

 private:
  std::mutex mutex_;
  std::map<dev_t, std::string> types_;
};

// Built on first use and shared by the queries for drives, paths and device numbers, so they
// profit from each other's lookups.
MountTypes& mount_types() {
  static MountTypes types;
  return types;
}

// stat follows links, so the answer concerns the file system of the target. On failure the type is
// empty, which later becomes an empty shown name and FS_OTHER, and counts as neither pseudo nor
// network.
std::string host_type_of(const std::string& host) {
  struct stat info {};
  if (::stat(host.c_str(), &info) != 0) {
    return {};
  }
  return mount_types().type_of(info.st_dev);
}

// Converts ASCII letters only, so the result does not depend on the locale.
char to_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}
char to_upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace

// Goes through the text line by line and compares the third field with the device. For 8 and 17,
// the line "24 22 8:17 / /mnt/stick rw master:3 - vfat /dev/sdb1 rw" matches "8:17" and gives
// "vfat", the word after the dash.
std::string mount_type_of_device(std::string_view mountinfo, unsigned major_number, unsigned minor_number) {
  std::string device = std::to_string(major_number) + ":" + std::to_string(minor_number);
  std::string type;
  while (!mountinfo.empty()) {
    std::size_t end = mountinfo.find('\n');
    std::string_view line = mountinfo.substr(0, end);
    mountinfo = end == std::string_view::npos ? std::string_view() : mountinfo.substr(end + 1);
    // Fields: id, parent id, major:minor, root, mount point, options, optional fields, "-", type, ...
    std::size_t first = line.find(' ');
    // A missing space is passed on as npos. Adding 1 to npos would wrap to 0 and restart the
    // search at the beginning of the line.
    std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    std::size_t third = second == std::string_view::npos ? second : line.find(' ', second + 1);
    // The number of optional fields varies, so the type is located by the separator and not by
    // counting fields.
    std::size_t dash = line.find(" - ");
    if (third == std::string_view::npos || dash == std::string_view::npos) {
      continue;
    }
    if (line.substr(second + 1, third - second - 1) != device) {
      continue;
    }
    std::string_view rest = line.substr(dash + 3);
    type = std::string(rest.substr(0, rest.find(' ')));  // the last mount of a device wins
  }
  return type;
}

// The FAT test compares whole names without regard to case. "vfat" gives "FAT", "fuse.sshfs" gives
// "FUSE.SSHFS", and an empty type stays empty.
std::string shown_fs_name(std::string_view host_type) {
  std::string lower;
  for (char c : host_type) {
    lower += to_lower(c);
  }
  for (std::string_view fat : kFatTypes) {
    if (lower == fat) {
      return "FAT";
    }
  }
  std::string shown;
  for (char c : host_type) {
    shown += to_upper(c);
  }
  return shown;
}

// Expects the upper-case form from shown_fs_name; "fat" or an empty name gives FS_OTHER.
std::uint16_t fs_type_of_name(std::string_view shown_name) {
  if (shown_name == "FAT") {
    return FS_FAT;
  }
  if (shown_name == "HPFS") {
    return FS_HPFS;
  }
  return shown_name == "IFSNFS" ? FS_IFSNFS : FS_OTHER;
}

Result fs_info(char drive, FsInfo& out) {
  // Cleared first, so that an early return leaves no figures of a previously queried drive.
  out = FsInfo{};
  Drive record;
  if (!drive_record(drive, record)) {
    return ERROR_INVALID_DRIVE;
  }
  out.name = shown_fs_name(host_type_of(record.root));
  out.fs_type = fs_type_of_name(out.name);
  struct statvfs figures {};
  if (::statvfs(record.root.c_str(), &figures) != 0) {
    return result_of_errno(errno, record.root);
  }
  // statvfs counts its blocks in f_frsize, so this is the unit that fits units_total and
  // units_free. f_bsize serves only when f_frsize is 0.
  std::uint64_t unit = figures.f_frsize != 0 ? figures.f_frsize : figures.f_bsize;
  // A unit of 4096 becomes 8 sectors of 512 bytes. One that is no multiple of 512, such as 256, is
  // given as a single sector of that size, so unit_bytes still yields 256.
  if (unit >= kSectorBytes && unit % kSectorBytes == 0) {
    out.bytes_per_sector = kSectorBytes;
    out.sectors_per_unit = static_cast<std::uint32_t>(unit / kSectorBytes);
  } else {
    out.bytes_per_sector = static_cast<std::uint16_t>(unit);
    out.sectors_per_unit = 1;
  }
  out.units_total = figures.f_blocks;
  // f_bavail leaves out blocks reserved for privileged users, unlike f_bfree.
  out.units_free = figures.f_bavail;
  return NO_ERROR;
}

std::string volume_label(char drive) {
  Drive record;
  if (!drive_record(drive, record)) {
    return {};
  }
  std::string label = record.label;
  if (label.empty()) {
    // "/tmp" gives "tmp" and "/" gives an empty label. Without any slash, npos + 1 wraps to 0 and
    // the whole text is taken.
    label = record.root.substr(record.root.rfind('/') + 1);
  }
  std::size_t end = 0;
  // Here chars counts characters while end counts bytes, so the cut never splits a UTF-8 sequence.
  // Eleven two-byte letters keep all 22 bytes.
  for (std::size_t chars = 0; end < label.size() && chars < kLabelChars; ++chars) {
    ++end;  // a character: its lead byte and any continuation bytes
    while (end < label.size() && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80) {
      ++end;
    }
  }
  return label.substr(0, end);
}

bool drive_keeps_case(char drive) {
  Drive record;
  if (!drive_record(drive, record)) {
    return true;
  }
  // A root whose type cannot be found has an empty name, which is not "FAT", so such a drive
  // counts as keeping case.
  return shown_fs_name(host_type_of(record.root)) != "FAT";
}

namespace {

bool is_pseudo_type(const std::string& type) {
  for (std::string_view pseudo : kPseudoTypes) {
    if (type == pseudo) {
      return true;
    }
  }
  return false;
}

}  // namespace

// A path that cannot be converted counts as not pseudo.
bool is_pseudo_file_system(std::string_view os2_path) {
  std::string host;
  return host_path(os2_path, host) == NO_ERROR && is_pseudo_type(host_type_of(host));
}

// A path that cannot be converted gives false, but a file system of unknown type gives true, since
// it matches neither list.
bool has_change_notification(std::string_view os2_path) {
  std::string host;
  if (host_path(os2_path, host) != NO_ERROR) {
    return false;
  }
  std::string type = host_type_of(host);
  for (std::string_view network : kNetworkTypes) {
    if (type == network) {
      return false;
    }
  }
  return !is_pseudo_type(type);
}

// Needs no stat, as the caller already has the device number, and shares the cached types with the
// path queries.
bool is_pseudo_device(std::uint64_t device) {
  return is_pseudo_type(mount_types().type_of(static_cast<dev_t>(device)));
}

}  // namespace platform
