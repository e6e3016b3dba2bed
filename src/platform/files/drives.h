// Drive letters over host folders: the drive table, the current drive, a current directory per drive,
// and the translation between OS/2 paths ("C:\SRC\MAIN.C") and host paths.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

inline constexpr int DRIVE_LETTERS = 26;

// One drive of the table.
struct Drive {
  char letter = 0;        // 'A'..'Z'; 0 when the slot is unused
  std::string root;       // host folder, absolute, without a trailing "/" (except "/" itself)
  std::string real_root;  // the same with symbolic links resolved (getcwd reports this form)
  std::string label;      // the label given in the table, empty when none was given
  std::string dir;        // current directory without the drive: "\" or "\SRC\LIB"
};

// The drive table as a value, so that it can be built and tested without touching the process.
class DriveTable {
 public:
  // Builds the table from "C=/home/ann;D=/srv/data=DATA;Z=/" (letters in either case; a relative host
  // folder is taken from `host_cwd`). Unusable entries are skipped. The current drive and directory
  // are then taken from `host_cwd`.
  [[nodiscard]] static DriveTable from_setting(std::string_view setting, std::string_view host_cwd);
  // The default table: C: is `home` ("/" when empty), Z: is "/".
  [[nodiscard]] static DriveTable with_home(std::string_view home, std::string_view host_cwd);

  [[nodiscard]] const Drive* find(char letter) const;
  [[nodiscard]] std::uint32_t map() const;  // bit 0 = A:
  [[nodiscard]] int count() const;
  [[nodiscard]] char current() const { return current_; }

  // Makes `letter` the current drive. ERROR_INVALID_DRIVE when the table has no such drive.
  [[nodiscard]] Result select(char letter);
  // Sets the current directory of the drive that the full path `full_dir` ("D:\X") names.
  [[nodiscard]] Result set_dir(std::string_view full_dir);
  // "C:\SRC" for the drive (0 = the current one); empty when the drive does not exist.
  [[nodiscard]] std::string current_dir(char letter) const;

  // Absolute OS/2 form of `path` against the current drive and the drives' directories.
  [[nodiscard]] Result full_path(std::string_view path, std::string& out) const;
  // Host path of an OS/2 path. ERROR_INVALID_DRIVE for a drive not in the table.
  [[nodiscard]] Result to_host(std::string_view path, std::string& host) const;
  // OS/2 path of a host path, written under the drive whose root is its longest prefix.
  // ERROR_PATH_NOT_FOUND when no drive holds it, ERROR_INVALID_NAME when a name holds a "\".
  [[nodiscard]] Result from_host(std::string_view host, std::string& os2_path) const;

  // Makes the drive and directory that hold `host_cwd` current; when none does, the current drive is
  // C: (or the first drive) at its root, a drive that is ready before one that is not.
  void start_at(std::string_view host_cwd);

 private:
  bool add(char letter, std::string_view host_dir, std::string_view label, std::string_view host_cwd);

  std::array<Drive, DRIVE_LETTERS> drives_{};
  char current_ = 0;
  std::string host_cwd_;
};

// The process-wide table. It is read from MORVANE_DRIVES (or the defaults) on first use; every
// service below is safe to call from any thread.

// Replaces the process-wide table with one built from `setting` (as MORVANE_DRIVES; empty means the
// defaults) and the process's working directory. Used at start and by tests.
void drives_configure(std::string_view setting);

[[nodiscard]] Result host_path(std::string_view os2_path, std::string& host);
[[nodiscard]] Result os2_path_of_host(std::string_view host, std::string& os2_path);
[[nodiscard]] Result full_path(std::string_view path, std::string& out);

// The current drive letter ('C'), or 0 when the table is empty.
[[nodiscard]] char current_drive_letter();
// The current drive number: 1 = A:, 2 = B:, ...
[[nodiscard]] int current_drive_number();
// Makes a drive current; the process's working directory follows its current directory.
[[nodiscard]] Result select_drive(char letter);
// The current directory of a drive ("C:\SRC"; letter 0 = the current drive).
[[nodiscard]] Result current_directory(char letter, std::string& out);
// Changes the current directory of the drive that `path` names (the current drive when it names none)
// without changing the current drive. ERROR_PATH_NOT_FOUND when it is not a directory.
[[nodiscard]] Result change_directory(std::string_view path);

[[nodiscard]] bool drive_exists(char letter);
[[nodiscard]] std::uint32_t drive_map();
[[nodiscard]] int drive_count();
// A copy of one drive's record; false when the drive does not exist.
[[nodiscard]] bool drive_record(char letter, Drive& out);

}  // namespace platform
