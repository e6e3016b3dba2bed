// Trash folders: the home trash, the top-directory trashes found through the mount table, the choice
// of the one for an entry by its file system, and the host folders made and removed on the way.
#include "platform/trash/trash_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include "platform/system/host_error.h"
#include "platform/trash/trash.h"

namespace platform::trash_detail {
namespace {

// Chooses, makes, lists and empties the host folders that hold trashed entries. For an entry going
// in, its device number decides: if the home trash lies on the same device that trash takes it,
// else a walk upwards finds the top of the entry's file system and a per-user trash there. Listing
// starts from the mount table instead and makes nothing. Both ways accept only real folders owned
// by the current user. The home trash path is asked for anew on each call, and while it is empty
// the home trash is passed over.
constexpr std::string_view kPseudoTypes[] = {
    "proc", "sysfs",  "devtmpfs", "devpts",  "cgroup", "cgroup2",   "debugfs",     "tracefs", "securityfs",
    "bpf",  "pstore", "configfs", "fusectl", "mqueue", "hugetlbfs", "binfmt_misc", "autofs",  "nsfs"};

// The mount table writes a space as "\040", which becomes 0*64 + 4*8 + 0 = 32. A backslash without
// three octal digits after it is copied as it stands.
std::string decode_octal(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      int value = 0;
      bool octal = true;
      for (std::size_t k = 1; k <= 3; ++k) {
        char c = field[i + k];
        octal = octal && c >= '0' && c <= '7';
        value = value * 8 + (c - '0');
      }
      if (octal) {
        out += static_cast<char>(value);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

std::string join(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// "/a/b" gives "/a", while "/a" and a text without a slash give "/", so loops that climb with this
// end at "/".
std::string parent_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// lstat looks at the name itself, so a symbolic link to a folder does not count as one.
bool is_real_folder(const std::string& path, struct stat& info) {
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_real_folder(const std::string& path) {
  struct stat info {};
  return is_real_folder(path, info);
}

// A folder of the user's own (made with mode 0700 when missing), never a link.
Result own_folder(const std::string& path) {
  // EEXIST only says that something has the name. The check below then decides whether that is a
  // real folder of this user, whether it was just made or found.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    return result_of_errno(errno, path);
  }
  struct stat info {};
  if (!is_real_folder(path, info) || info.st_uid != ::getuid()) {
    return ERROR_ACCESS_DENIED;
  }
  return NO_ERROR;
}

// The device of a folder, or of its nearest existing parent when it does not exist yet.
bool device_of(std::string path, dev_t& device) {
  struct stat info {};
  // With only /home/u present, a trash at /home/u/.local/share/Trash is judged by the device of
  // /home/u, where it would be made. This lets trash_for choose before making anything.
  while (::stat(path.c_str(), &info) != 0) {
    if (path == "/" || path.empty()) {
      return false;
    }
    path = parent_of(path);
  }
  device = info.st_dev;
  return true;
}

// The top folder of the file system that holds `host` (an entry on `device`).
std::string top_of(const std::string& host, dev_t device) {
  std::string top = parent_of(host);
  // For /mnt/usb/d/f the walk goes from /mnt/usb/d to /mnt/usb and stops there when /mnt is on
  // another device.
  while (top != "/") {
    std::string up = parent_of(top);
    struct stat info {};
    if (::stat(up.c_str(), &info) != 0 || info.st_dev != device) {
      break;
    }
    top = up;
  }
  return top;
}

// The trash at the top of a file system: .Trash/$UID when the administrator made a sticky .Trash,
// else .Trash-$UID.
Result top_trash(const std::string& top, std::string& trash) {
  std::string uid = std::to_string(::getuid());
  struct stat shared {};
  std::string admin = join(top, ".Trash");
  if (is_real_folder(admin, shared) && (shared.st_mode & S_ISVTX) != 0) {
    trash = join(admin, uid);
    // A shared .Trash whose per-user folder cannot be had is no failure yet: `trash` is
    // overwritten below with the .Trash-$UID path.
    if (own_folder(trash) == NO_ERROR) {
      return NO_ERROR;
    }
  }
  trash = join(top, ".Trash-" + uid);
  return own_folder(trash);
}

}  // namespace

std::vector<std::string> trash_mount_points(std::string_view mountinfo) {
  std::vector<std::string> points;
  std::istringstream lines{std::string(mountinfo)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) {
      words.push_back(word);
    }
    // The number of optional fields before the "-" varies, so the type is found as the word after
    // it. In "36 35 98:0 / /mnt/a rw shared:1 - ext4 /dev/x rw" the dash is word 7, the type word
    // 8 and the mount point word 4.
    std::size_t dash = 0;
    while (dash < words.size() && words[dash] != "-") {
      ++dash;
    }
    // Also rejects a line without a dash, where `dash` equals the word count, so the indexes used
    // below exist.
    if (words.size() < 5 || dash + 1 >= words.size()) {
      continue;
    }
    bool pseudo = false;
    for (std::string_view type : kPseudoTypes) {
      pseudo = pseudo || words[dash + 1] == type;
    }
    if (!pseudo) {
      points.push_back(decode_octal(words[4]));
    }
  }
  return points;
}

std::vector<std::string> existing_trashes() {
  std::vector<std::string> trashes;
  // One folder can be reached by several paths, as when a file system is mounted twice. Device and
  // inode identify it, and the first path taken is the one kept.
  std::set<std::pair<dev_t, ino_t>> seen;
  auto take = [&](const std::string& path) {
    struct stat info {};
    // The insert comes last in the condition, so only folders that pass the other checks are
    // remembered as seen.
    if (is_real_folder(path, info) && info.st_uid == ::getuid() &&
        seen.insert({info.st_dev, info.st_ino}).second) {
      trashes.push_back(path);
    }
  };
  if (!home_trash().empty()) {
    take(home_trash());
  }
  std::ifstream file("/proc/self/mountinfo");
  std::stringstream text;
  text << file.rdbuf();
  std::string uid = std::to_string(::getuid());
  // If the mount table could not be read the text is empty, and only the home trash is returned.
  for (const std::string& top : trash_mount_points(text.str())) {
    struct stat shared {};
    std::string admin = join(top, ".Trash");
    if (is_real_folder(admin, shared) && (shared.st_mode & S_ISVTX) != 0) {
      take(join(admin, uid));
    }
    // Taken in addition to the shared one, since top_trash may have used either.
    take(join(top, ".Trash-" + uid));
  }
  return trashes;
}

// `trash` and `recorded` mean something only when the result is NO_ERROR; they may be set on a
// failure too.
Result trash_for(const std::string& host, std::string& trash, std::string& recorded) {
  struct stat entry {};
  // lstat gives the device of a link itself, not that of its target, because the link is what gets
  // moved.
  if (::lstat(host.c_str(), &entry) != 0) {
    return result_of_errno(errno, host);
  }
  dev_t home_device = 0;
  Result made = NO_ERROR;
  if (!home_trash().empty() && device_of(home_trash(), home_device) && home_device == entry.st_dev) {
    trash = home_trash();
    recorded = host;
    // The parents get the ordinary mode, and only the trash folder itself is made private by
    // own_folder.
    made = make_folders(parent_of(trash));
    if (made == NO_ERROR) {
      made = own_folder(trash);
    }
  } else {
    std::string top = top_of(host, entry.st_dev);
    made = top_trash(top, trash);
    // With top "/mnt/usb" the path /mnt/usb/d/f is cut at 9 and "d/f" is recorded. The root
    // already ends in its slash, so there only one character goes.
    recorded = host.substr(top == "/" ? 1 : top.size() + 1);
  }
  for (const char* part : {"files", "info"}) {
    if (made == NO_ERROR) {
      made = own_folder(join(trash, part));
    }
  }
  return made;
}

Result make_folders(const std::string& path) {
  std::size_t at = 0;
  // For "/a/b" the parts tried are "/a" and then "/a/b"; the last search finds no slash, which
  // takes the whole path and ends the loop.
  while (at != std::string::npos) {
    at = path.find('/', at + 1);
    std::string part = path.substr(0, at);
    if (part.empty() || is_real_folder(part)) {
      continue;
    }
    // A link in the middle of the path yields EEXIST and is passed through. The final check still
    // wants the last part to be a real folder.
    if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return result_of_errno(errno, part);
    }
  }
  return is_real_folder(path) ? NO_ERROR : ERROR_PATH_NOT_FOUND;
}

namespace {

// Empties the open folder `fd` on `device`; false when something stayed.
bool empty_folder(int fd, dev_t device) {
  // The stream takes over `fd`, so closedir closes it at the end; only when fdopendir fails must
  // it be closed by hand. Each level of nesting keeps one descriptor open.
  DIR* folder = ::fdopendir(fd);
  if (folder == nullptr) {
    ::close(fd);
    return false;
  }
  bool all = true;
  while (dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat info {};
    // Looked up relative to the open folder and without following links, so a link inside is
    // removed as a link and its target stays.
    if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      all = false;
      continue;
    }
    if (S_ISDIR(info.st_mode)) {
      if (info.st_dev != device) {
        all = false;  // another file system mounted inside: left alone
        continue;
      }
      // Without its owner's read, write and search bits a folder can be neither listed nor
      // emptied. The result is ignored because the steps below fail if the bits are still missing.
      if ((info.st_mode & S_IRWXU) != S_IRWXU) {
        (void)::fchmodat(::dirfd(folder), entry->d_name, info.st_mode | S_IRWXU, 0);
      }
      int child = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      // A failure is noted and the loop goes on, so the other entries are still removed.
      if (child < 0 || !empty_folder(child, device)) {
        all = false;
        continue;
      }
    }
    if (::unlinkat(::dirfd(folder), entry->d_name, S_ISDIR(info.st_mode) ? AT_REMOVEDIR : 0) != 0) {
      all = false;
    }
  }
  ::closedir(folder);
  return all;
}

}  // namespace

Result remove_all(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // Something already missing counts as removed, so a repeated call succeeds.
    return errno == ENOENT ? NO_ERROR : result_of_errno(errno, path);
  }
  if (S_ISDIR(info.st_mode)) {
    if ((info.st_mode & S_IRWXU) != S_IRWXU) {
      (void)::chmod(path.c_str(), info.st_mode | S_IRWXU);
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // A failure inside the tree is reported as ERROR_ACCESS_DENIED whatever its cause, and what
    // was removed before it stays removed.
    if (fd < 0 || !empty_folder(fd, info.st_dev)) {
      return ERROR_ACCESS_DENIED;
    }
    return ::rmdir(path.c_str()) == 0 ? NO_ERROR : result_of_errno(errno, path);
  }
  return ::unlink(path.c_str()) == 0 ? NO_ERROR : result_of_errno(errno, path);
}

}  // namespace platform::trash_detail
