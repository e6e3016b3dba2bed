// Drive letters over host folders: the drive table, the current drive, a current directory per drive,
// and the translation between OS/2 paths and host paths.
#include "platform/files/drives.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/files/drive_setting.h"
#include "platform/files/os2_path.h"
#include "platform/system/host_error.h"

namespace platform {
namespace {

// Index into the drive array, 0 to 25, for a letter in either case, or -1 for anything else.
// Letter 0 also gives -1, so looking up "no drive" finds nothing.
int slot_of(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    return letter - 'a';
  }
  return (letter >= 'A' && letter <= 'Z') ? letter - 'A' : -1;
}

// Falls back to the path as given when it cannot be resolved, for example because the folder does
// not exist; a drive's two roots are then equal.
std::string real_path_of(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) != nullptr) {
    return buffer;
  }
  return path;
}

// Length of `root` when it is a folder prefix of `host` (both lexically normal), else 0.
std::size_t prefix_length(std::string_view root, std::string_view host) {
  if (root.empty() || host.substr(0, root.size()) != root) {
    return 0;
  }
  // The match must end at a name boundary: "/home/ann" (9 characters) holds "/home/ann/src", where
  // host[9] is '/', but not "/home/annex". The root "/" ends in its own slash and needs no such
  // test.
  if (root.size() == 1 || host.size() == root.size() || host[root.size()] == '/') {
    return root.size();
  }
  return 0;
}

std::string host_cwd() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) != nullptr) {
    return buffer;
  }
  return "/";
}

}  // namespace

// Fills the letter's slot, replacing what was there, with the current directory at the drive's
// root. The folder need not exist. Links are resolved here once, so `real_root` stays as it is
// until the drive is added again.
bool DriveTable::add(char letter, std::string_view host_dir, std::string_view label, std::string_view cwd) {
  int slot = slot_of(letter);
  if (slot < 0 || host_dir.empty()) {
    return false;
  }
  Drive& drive = drives_[slot];
  drive.letter = static_cast<char>('A' + slot);
  drive.root = lexical_host_path(host_dir, cwd);
  drive.real_root = real_path_of(drive.root);
  drive.label = label;
  drive.dir = "\\";
  return true;
}

DriveTable DriveTable::from_setting(std::string_view setting, std::string_view cwd) {
  DriveTable table;
  // Must be set before start_at, whose call to from_host reads it.
  table.host_cwd_ = cwd;
  std::vector<DriveEntry> entries;
  (void)parse_drive_setting(setting, entries);  // start-up has refused a text with errors already
  for (const DriveEntry& entry : entries) {
    (void)table.add(entry.letter, entry.folder, entry.label, cwd);
  }
  table.start_at(cwd);
  return table;
}

// Z: at "/" puts every absolute host path on some drive, while C: wins for paths below `home`
// because its root is longer.
DriveTable DriveTable::with_home(std::string_view home, std::string_view cwd) {
  DriveTable table;
  table.host_cwd_ = cwd;
  (void)table.add('C', home.empty() ? std::string_view("/") : home, {}, cwd);
  (void)table.add('Z', "/", {}, cwd);
  table.start_at(cwd);
  return table;
}

// The pointer leads into this table. For the process-wide table it may be used only while
// table_mutex is held, since drives_configure replaces the contents.
const Drive* DriveTable::find(char letter) const {
  int slot = slot_of(letter);
  if (slot < 0 || drives_[slot].letter == 0) {
    return nullptr;
  }
  return &drives_[slot];
}

std::uint32_t DriveTable::map() const {
  std::uint32_t bits = 0;
  for (int i = 0; i < DRIVE_LETTERS; ++i) {
    if (drives_[i].letter != 0) {
      // Slot i is bit i, so drives C:, D: and Z: give bits 2, 3 and 25, which is 0x200000C.
      bits |= 1U << i;
    }
  }
  return bits;
}

int DriveTable::count() const {
  int n = 0;
  for (const Drive& drive : drives_) {
    n += drive.letter != 0 ? 1 : 0;
  }
  return n;
}

Result DriveTable::select(char letter) {
  const Drive* drive = find(letter);
  if (drive == nullptr) {
    return ERROR_INVALID_DRIVE;
  }
  // Taken from the record rather than the argument, so 'd' is stored as 'D'. An unknown letter has
  // returned above and leaves the current drive unchanged.
  current_ = drive->letter;
  return NO_ERROR;
}

// Stores the part after the drive, "\X" for "D:\X", and the root when nothing follows the colon.
// It does not look at the host; change_directory checks the folder before calling it.
Result DriveTable::set_dir(std::string_view full_dir) {
  int slot = slot_of(path_drive(full_dir));
  if (slot < 0 || drives_[slot].letter == 0) {
    return ERROR_INVALID_DRIVE;
  }
  drives_[slot].dir = std::string(full_dir.size() > 2 ? full_dir.substr(2) : std::string_view("\\"));
  return NO_ERROR;
}

// An empty result is the only sign of a missing drive, and current_directory turns it into an
// error.
std::string DriveTable::current_dir(char letter) const {
  const Drive* drive = find(letter == 0 ? current_ : letter);
  if (drive == nullptr) {
    return {};
  }
  return std::string(1, drive->letter) + ":" + drive->dir;
}

Result DriveTable::full_path(std::string_view path, std::string& out) const {
  char drive = path_drive(path);
  // A colon in second place without a valid drive before it is refused here, so it is not taken
  // for part of a relative name.
  if (drive == 0 && path.size() >= 2 && path[1] == ':') {
    return ERROR_INVALID_DRIVE;
  }
  // An unknown drive is given its root as directory so that the path can still be built; the check
  // after make_full_path then reports the missing drive.
  auto dir_of = [this](char letter) {
    const Drive* found = find(letter);
    return found != nullptr ? found->dir : std::string("\\");
  };
  Result result = make_full_path(path, current_, dir_of, out);
  if (result == NO_ERROR && find(out[0]) == nullptr) {
    out.clear();
    return ERROR_INVALID_DRIVE;
  }
  return result;
}

// Going through full_path lets callers pass relative paths and proves that the drive exists, so
// the find below cannot return null.
Result DriveTable::to_host(std::string_view path, std::string& host) const {
  std::string full;
  Result result = full_path(path, full);
  if (result != NO_ERROR) {
    return result;
  }
  const Drive* drive = find(full[0]);
  host = drive->root;
  std::string tail = full_path_tail_as_host(full);
  if (!tail.empty()) {
    // Only the root "/" already ends in a slash: "Z:\etc" becomes "/" + "etc", while "C:\src"
    // becomes "/home/ann" + "/" + "src". An empty tail leaves the bare root.
    if (host.back() != '/') {
      host += '/';
    }
    host += tail;
  }
  return NO_ERROR;
}

Result DriveTable::from_host(std::string_view host, std::string& os2_path) const {
  std::string normal = lexical_host_path(host, host_cwd_);
  const Drive* best = nullptr;
  std::size_t best_length = 0;
  for (const Drive& drive : drives_) {
    if (drive.letter == 0) {
      continue;
    }
    // Both forms are tried because a path from getcwd has its links resolved, while one typed by a
    // user may go through the link.
    for (const std::string* root : {&drive.root, &drive.real_root}) {
      std::size_t length = prefix_length(*root, normal);
      // Strictly longer, so among equal roots the earliest letter wins: with C: and Z: both at
      // "/", paths are written under C:.
      if (length > best_length) {
        best = &drive;
        best_length = length;
      }
    }
  }
  if (best == nullptr) {
    return ERROR_PATH_NOT_FOUND;
  }
  // The tail must begin with its slash. For root "/" that slash is the root itself, so nothing is
  // cut: "/etc" stays "/etc" and becomes "Z:\etc". For "/home/ann" cutting 9 characters from
  // "/home/ann/src" leaves "/src".
  std::string_view tail = std::string_view(normal).substr(best_length == 1 ? 0 : best_length);
  if (tail.find('\\') != std::string_view::npos) {
    return ERROR_INVALID_NAME;
  }
  os2_path.assign(1, best->letter);
  os2_path += ':';
  for (char c : tail) {
    os2_path += c == '/' ? '\\' : c;
  }
  // A host path equal to the drive's root has an empty tail, and "C:" alone would name no
  // directory.
  if (os2_path.size() == 2) {
    os2_path += '\\';
  }
  if (text_chars(os2_path) > MAX_PATH_CHARS) {
    os2_path.clear();
    return ERROR_FILENAME_EXCED_RANGE;
  }
  return NO_ERROR;
}

void DriveTable::start_at(std::string_view cwd) {
  std::string os2;
  if (from_host(cwd, os2) == NO_ERROR) {
    current_ = os2[0];
    (void)set_dir(os2);
    return;
  }
  // C: or else the first drive, a ready one (its folder is there) before one that is not.
  auto ready = [](const Drive& drive) {
    struct stat info {};
    return ::stat(drive.root.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  };
  current_ = 0;
  // The first pass takes only ready drives, the second any drive. With C: missing and D: present
  // the first pass picks D:; with B: and C: both missing the second picks C:. An empty table
  // leaves the current drive 0.
  for (bool need_ready : {true, false}) {
    const Drive* c_drive = find('C');
    if (c_drive != nullptr && (!need_ready || ready(*c_drive))) {
      current_ = 'C';
      return;
    }
    for (const Drive& drive : drives_) {
      if (drive.letter != 0 && (!need_ready || ready(drive))) {
        current_ = drive.letter;
        return;
      }
    }
  }
}

namespace {

// Guards `table`. It is not recursive, so code that holds it must use the DriveTable methods and
// not the free functions below, which lock it again.
std::mutex table_mutex;
std::optional<DriveTable> table;

// A table from a MORVANE_DRIVES text, or the defaults when it gives no drive.
DriveTable load_table(std::string_view setting) {
  std::string cwd = host_cwd();
  if (!setting.empty()) {
    DriveTable drives = DriveTable::from_setting(setting, cwd);
    if (drives.count() > 0) {
      return drives;
    }
  }
  const char* home = std::getenv("HOME");
  return DriveTable::with_home(home != nullptr ? home : "", cwd);
}

// The process-wide table; the caller holds table_mutex.
DriveTable& locked_table() {
  // Loads the table on first use, unless drives_configure has filled it already. The reference is
  // valid only until the caller releases the lock.
  if (!table) {
    const char* setting = std::getenv("MORVANE_DRIVES");
    table = load_table(setting != nullptr ? setting : "");
  }
  return *table;
}

bool is_directory(const std::string& host) {
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Moves the process's working directory to the current drive's current directory.
void follow_current_directory(const DriveTable& drives) {
  std::string host;
  // A failing chdir is ignored: the drive stays selected and the process stays where it was.
  if (drives.to_host(drives.current_dir(0), host) == NO_ERROR) {
    (void)::chdir(host.c_str());
  }
}

}  // namespace

// Discards the current drive and all current directories along with the old table. The process's
// working directory is read, not moved.
void drives_configure(std::string_view setting) {
  std::lock_guard lock(table_mutex);
  table = load_table(setting);
}

Result host_path(std::string_view os2_path, std::string& host) {
  std::lock_guard lock(table_mutex);
  return locked_table().to_host(os2_path, host);
}

// The path is made absolute before the table sees it, because the table would resolve it against
// the working directory from when it was built, and select_drive or change_directory may have
// moved the process since.
Result os2_path_of_host(std::string_view host, std::string& os2_path) {
  std::string absolute = lexical_host_path(host, host_cwd());  // relative to where the process is now
  std::lock_guard lock(table_mutex);
  return locked_table().from_host(absolute, os2_path);
}

Result full_path(std::string_view path, std::string& out) {
  std::lock_guard lock(table_mutex);
  return locked_table().full_path(path, out);
}

char current_drive_letter() {
  std::lock_guard lock(table_mutex);
  return locked_table().current();
}

// 'A' gives 1 and 'D' gives 4; 0 means there is no current drive. No lock is taken here because
// current_drive_letter takes it.
int current_drive_number() {
  char letter = current_drive_letter();
  return letter == 0 ? 0 : letter - 'A' + 1;
}

Result select_drive(char letter) {
  std::lock_guard lock(table_mutex);
  DriveTable& drives = locked_table();
  Result result = drives.select(letter);
  if (result == NO_ERROR) {
    follow_current_directory(drives);
  }
  return result;
}

Result current_directory(char letter, std::string& out) {
  std::lock_guard lock(table_mutex);
  out = locked_table().current_dir(letter);
  return out.empty() ? ERROR_INVALID_DRIVE : NO_ERROR;
}

// Every check comes before set_dir, so a failed change leaves both the table and the process as
// they were.
Result change_directory(std::string_view path) {
  std::lock_guard lock(table_mutex);
  DriveTable& drives = locked_table();
  std::string full;
  std::string host;
  Result result = drives.full_path(path, full);
  if (result == NO_ERROR) {
    result = drives.to_host(full, host);
  }
  if (result != NO_ERROR) {
    return result == ERROR_INVALID_NAME ? ERROR_PATH_NOT_FOUND : result;
  }
  if (!is_directory(host)) {
    return ERROR_PATH_NOT_FOUND;
  }
  // Entering a directory needs search permission, so a folder that exists but cannot be entered is
  // told apart from a missing one.
  if (::access(host.c_str(), X_OK) != 0) {
    (void)result_of_errno(errno, host);  // its text says why
    return host_error_as(ERROR_ACCESS_DENIED);
  }
  result = drives.set_dir(full);
  // Only the current drive's directory is mirrored by the process; another drive's is just
  // remembered until that drive is selected.
  if (result == NO_ERROR && full[0] == drives.current()) {
    follow_current_directory(drives);
  }
  return result;
}

bool drive_exists(char letter) {
  std::lock_guard lock(table_mutex);
  return locked_table().find(letter) != nullptr;
}

std::uint32_t drive_map() {
  std::lock_guard lock(table_mutex);
  return locked_table().map();
}

int drive_count() {
  std::lock_guard lock(table_mutex);
  return locked_table().count();
}

// Hands out a copy because a pointer into the table would outlive the lock.
bool drive_record(char letter, Drive& out) {
  std::lock_guard lock(table_mutex);
  const Drive* drive = locked_table().find(letter);
  if (drive == nullptr) {
    return false;
  }
  out = *drive;
  return true;
}

}  // namespace platform
