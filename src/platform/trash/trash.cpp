// Trashing, listing, restoring and erasing. The info file is made first with O_EXCL (it reserves the
// name) and the entry renamed after it without replacing anything, so a failure at any step leaves the
// entry where it was and no half-made record behind.
#include "platform/trash/trash.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files/drives.h"
#include "platform/files/host_attributes.h"
#include "platform/system/host_error.h"
#include "platform/trash/trash_folders.h"
#include "platform/trash/trash_info.h"

namespace platform {
namespace {

// Moves entries into a trash folder as pairs: the entry itself under files/ and a record of its
// old path and deletion time under info/, joined by a shared id. Listing walks the records, and
// each TrashItem it returns carries the trash folder and id by which restoring and erasing find
// the pair again. Restoring over an existing entry first sends that entry through the same
// trashing step. The home trash folder is shared state, set by set_home_trash and read through
// home_trash.
constexpr std::string_view kInfoSuffix = ".trashinfo";
// The longest record name is then 200 bytes plus .10000 and .trashinfo, 216 in all, under the
// usual limit of 255.
constexpr std::size_t kLongestId = 200;  // bytes of a trashed name (room for a number and the suffix)
constexpr int kMostTries = 10000;

std::string home_trash_folder;

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string parent_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The name cut to kLongestId bytes, never inside a UTF-8 character.
std::string id_base(std::string name) {
  if (name.size() > kLongestId) {
    std::size_t cut = kLongestId;
    // With a three-byte character at bytes 199 to 201, byte 200 is a continuation byte, so the cut
    // moves back to 199 and the whole character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    name.resize(cut);
  }
  return name;
}

std::string now_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  (void)::localtime_r(&now, &local);
  char text[32];
  (void)std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// Renames without replacing what is at `to`; EEXIST when something is there.
int rename_new(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // These two can mean that the flag is not supported; other errors, EEXIST among them, go to the
  // caller.
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  struct stat info {};  // a file system without the flag: look first
  if (::lstat(to.c_str(), &info) == 0) {
    return EEXIST;
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

Result write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes is reported as a full disk, since trying again could loop forever. A
    // short write goes on from where it stopped.
    if (wrote <= 0) {
      return result_of_errno(wrote < 0 ? errno : ENOSPC);
    }
    done += static_cast<std::size_t>(wrote);
  }
  return NO_ERROR;
}

// Moves a host entry into its trash under the first free name.
Result trash_host(const std::string& host) {
  std::string trash;
  std::string recorded;
  if (Result found = trash_detail::trash_for(host, trash, recorded); found != NO_ERROR) {
    return found;
  }
  // The added slash keeps a neighbour such as /h/Trash2 from matching /h/Trash. The last test
  // refuses a folder that contains the trash, which cannot be moved into itself.
  if (host == trash || host.starts_with(trash + "/") || trash.starts_with(host + "/")) {
    return ERROR_ACCESS_DENIED;  // the trash itself, or what is in it
  }
  const std::string text = compose_trash_info(recorded, now_text());
  const std::string base = id_base(base_name(host));
  for (int n = 1; n <= kMostTries; ++n) {
    std::string id = n == 1 ? base : base + "." + std::to_string(n);
    std::string info = trash + "/info/" + id + std::string(kInfoSuffix);
    int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) {
        continue;
      }
      return result_of_errno(errno, info);
    }
    Result written = write_all(fd, text);
    // close can report a write error that write did not; an earlier error is kept.
    if (::close(fd) != 0 && written == NO_ERROR) {
      written = result_of_errno(errno, info);
    }
    int moved = written == NO_ERROR ? rename_new(host, trash + "/files/" + id) : 0;
    if (written == NO_ERROR && moved == 0) {
      return NO_ERROR;
    }
    (void)::unlink(info.c_str());
    if (written != NO_ERROR) {
      return written;
    }
    // EEXIST means that files/ already holds an entry by this id without a record. The record just
    // made is gone again, and the next number is tried.
    if (moved != EEXIST) {
      return moved == EXDEV ? ERROR_NOT_SAME_DEVICE : result_of_errno(moved, host);
    }
  }
  return ERROR_CANNOT_MAKE;
}

// The folder whose paths a trash's relative records start from.
std::string top_of_trash(const std::string& trash) {
  // Both /mnt/usb/.Trash-1000 and /mnt/usb/.Trash/1000 give /mnt/usb, as a shared .Trash folder
  // adds one level to climb.
  std::string up = parent_of(trash);
  return base_name(up) == ".Trash" ? parent_of(up) : up;
}

bool read_info_file(int folder_fd, const char* name, std::string& text) {
  // O_NOFOLLOW refuses a symbolic link, and the size check below bounds the memory that a record
  // can claim.
  int fd = ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_size <= static_cast<off_t>(TRASH_INFO_LIMIT);
  if (ok) {
    text.resize(static_cast<std::size_t>(info.st_size));
    ok = ::read(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  ::close(fd);
  return ok;
}

// The item an info file describes; false when it cannot be read or its entry is missing.
bool read_item(const std::string& trash, int info_fd, const std::string& file_name, TrashItem& item) {
  std::string text;
  TrashInfo info;
  if (!read_info_file(info_fd, file_name.c_str(), text) || !parse_trash_info(text, info)) {
    return false;
  }
  item.trash = trash;
  item.id = file_name.substr(0, file_name.size() - kInfoSuffix.size());
  // A relative path counts from the trash's top folder: docs/a in /mnt/usb/.Trash-1000 becomes
  // /mnt/usb/docs/a.
  item.original = info.path.front() == '/' ? info.path : top_of_trash(trash) + "/" + info.path;
  item.deletion_date = info.deletion_date;
  std::string files = trash + "/files";
  int files_fd = ::open(files.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (files_fd < 0) {
    return false;
  }
  bool xattrs = true;
  std::string entry = files + "/" + item.id;
  Result described = describe_entry(files_fd, item.id.c_str(), entry.c_str(), xattrs, item.facts);
  ::close(files_fd);
  if (described != NO_ERROR) {
    return false;
  }
  // The facts were read under the trashed id, so the name shown is taken from the original path
  // instead.
  item.facts.name = base_name(item.original);
  (void)packed_deletion_date(item.deletion_date, item.facts.write_date, item.facts.write_time);
  return true;
}

void list_one_trash(const std::string& trash, std::vector<TrashItem>& items) {
  std::string info = trash + "/info";
  DIR* folder = ::opendir(info.c_str());
  if (folder == nullptr) {
    return;
  }
  while (dirent* entry = ::readdir(folder)) {
    std::string name = entry->d_name;
    if (name.size() <= kInfoSuffix.size() || !name.ends_with(kInfoSuffix)) {
      continue;
    }
    TrashItem item;
    if (read_item(trash, ::dirfd(folder), name, item)) {
      items.push_back(std::move(item));
    }
  }
  ::closedir(folder);
}

}  // namespace

void set_home_trash(std::string host_dir) {
  // Subfolder names are added with their own slash, so trailing ones are dropped; a lone / is
  // kept.
  while (host_dir.size() > 1 && host_dir.back() == '/') {
    host_dir.pop_back();
  }
  home_trash_folder = std::move(host_dir);
}

const std::string& home_trash() {
  return home_trash_folder;
}

std::string home_trash_from(const char* xdg_data_home, const char* home) {
  // A relative value is ignored, as the XDG base directory rules ask. With neither variable usable
  // the result is empty.
  if (xdg_data_home != nullptr && xdg_data_home[0] == '/') {
    return std::string(xdg_data_home) + "/Trash";
  }
  if (home != nullptr && home[0] == '/') {
    return std::string(home) + "/.local/share/Trash";
  }
  return {};
}

Result move_to_trash(std::string_view os2_path) {
  std::string host;
  if (Result result = host_path(os2_path, host); result != NO_ERROR) {
    return result;
  }
  if (host == "/" || os2_path.size() <= 3) {
    return ERROR_ACCESS_DENIED;  // a drive's root stays
  }
  return trash_host(host);
}

std::vector<TrashItem> list_trash() {
  std::vector<TrashItem> items;
  for (const std::string& trash : trash_detail::existing_trashes()) {
    list_one_trash(trash, items);
  }
  return items;
}

Result restore_from_trash(const TrashItem& item, bool replace_existing) {
  struct stat info {};
  if (::lstat(item.original.c_str(), &info) == 0) {
    if (!replace_existing) {
      return ERROR_FILE_EXISTS;
    }
    // The entry in the way is trashed under an id of its own, so it can be restored too. It stays
    // in the trash if a later step fails.
    if (Result trashed = trash_host(item.original); trashed != NO_ERROR) {
      return trashed;
    }
  }
  if (Result made = trash_detail::make_folders(parent_of(item.original)); made != NO_ERROR) {
    return made;
  }
  // The record is removed only once the entry is back, so a failed move leaves the item in the
  // trash with its record.
  int moved = rename_new(item.trash + "/files/" + item.id, item.original);
  if (moved != 0) {
    return moved == EEXIST  ? ERROR_FILE_EXISTS
           : moved == EXDEV ? ERROR_NOT_SAME_DEVICE
                            : result_of_errno(moved, item.original);
  }
  (void)::unlink((item.trash + "/info/" + item.id + std::string(kInfoSuffix)).c_str());
  return NO_ERROR;
}

Result erase_from_trash(const TrashItem& item) {
  // The entry goes before its record, so that after a failure the record is still there to find it
  // by.
  if (Result removed = trash_detail::remove_all(item.trash + "/files/" + item.id); removed != NO_ERROR) {
    return removed;
  }
  std::string info = item.trash + "/info/" + item.id + std::string(kInfoSuffix);
  return ::unlink(info.c_str()) == 0 || errno == ENOENT ? NO_ERROR : result_of_errno(errno, info);
}

std::string shown_original(const TrashItem& item) {
  std::string os2;
  // A host path that has no OS/2 form is shown as it is.
  return os2_path_of_host(item.original, os2) == NO_ERROR ? os2 : item.original;
}

}  // namespace platform
