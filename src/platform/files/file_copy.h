// Copying one file's data the fastest way the kernel offers (copy_file_range, else large reads and
// writes) into a new temporary file beside the target, which replaces the target only when every
// byte, the close and the time stamp succeeded. A failed or cancelled copy removes the temporary
// file and leaves the old target as it was; so does SIGTERM or SIGHUP (the exit list removes it).
// A target that does not exist yet is written as an unnamed file (O_TMPFILE) where the file system
// has them and linked in under its name at the end, which leaves nothing behind even after SIGKILL.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/system/result.h"

namespace platform {

// What a copy needs to know about a path, links followed.
struct PathFacts {
  bool exists = false;
  bool directory = false;
  bool regular = false;  // a regular file (FIFOs, sockets and devices are neither)
  bool link = false;     // the path itself is a symbolic link
  std::uint64_t size = 0;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t mtime_seconds = 0;
  std::uint32_t mtime_nanoseconds = 0;
  std::uint32_t mode = 0;  // permission bits (07777)
};

// Facts about an OS/2 path. ERROR_FILE_NOT_FOUND (with `exists` false) when it does not exist, whether
// its folder does or not; a broken link exists as a link that is neither file nor folder.
[[nodiscard]] Result path_facts(std::string_view os2_path, PathFacts& out);

// True when both name the same file: the same device and inode (links, overlapping drive roots and
// spellings all lead there).
[[nodiscard]] inline bool same_file(const PathFacts& a, const PathFacts& b) {
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

// Bytes free for this user on the file system that holds the folder (an OS/2 path).
[[nodiscard]] Result folder_free_bytes(std::string_view os2_folder, std::uint64_t& free_bytes);

// Which side of a copy failed.
enum class CopyStage : std::uint8_t {
  none,       // no failure
  source,     // the source could not be opened (missing, not a regular file, no access)
  target,     // the temporary target could not be created, or the rename into place failed
  read,       // reading the source failed
  write,      // writing, the close or the time stamp failed (the result says why: ERROR_DISK_FULL ...)
  cancelled,  // the progress callback asked to stop
};

// How the copy reaches the target.
enum class CopyWrite : std::uint8_t {
  through_temporary,  // a new temporary file renamed over the target at the end (the rule)
  in_place,           // the existing target is emptied and written (only where the disk has no room
                      // for both the old target and the copy)
};

// Called after each piece with the bytes copied so far; returns false to cancel the copy.
using CopyProgress = std::function<bool(std::uint64_t copied)>;

// Copies the regular file `source_os2` (a link is followed) to `target_os2` through a temporary file
// in the target's folder. The new file gets the source's last-write time to the nanosecond and its
// permission bits less the umask; a replaced target keeps its own permission bits. A target that is
// a link is replaced where the link points. `progress` may be empty. Returns NO_ERROR, or the failure
// with `stage` saying where it happened. The caller checks beforehand that source and target are
// not the same file. With CopyWrite::in_place a failure leaves the target cut. `target_absent` tells
// that the caller has just found no target (nothing to replace, no link to follow).
[[nodiscard]] Result copy_file_data(std::string_view source_os2, std::string_view target_os2,
                                    const CopyProgress& progress, CopyStage& stage,
                                    CopyWrite write = CopyWrite::through_temporary,
                                    bool target_absent = false);

// A copy whose data is complete in an unnamed file in the target's folder but not yet visible under
// the target's name (see stage_copy). Dropping it without commit() leaves nothing behind.
class StagedCopy {
 public:
  StagedCopy() = default;
  ~StagedCopy();
  StagedCopy(StagedCopy&& other) noexcept;
  StagedCopy& operator=(StagedCopy&& other) noexcept;
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

  // Links the copy in under the target's name (it must not exist). NO_ERROR, or the failure with
  // `stage` saying where (target: the name could not be made; write: the close failed).
  [[nodiscard]] Result commit(CopyStage& stage);
  // Drops the copy now.
  void drop();

 private:
  friend Result stage_copy(std::string_view, std::string_view, const CopyProgress&, CopyStage&, StagedCopy&);
  int fd_ = -1;
  std::string target_;  // host path
};

// Copies the regular file `source_os2` (a link is followed) as copy_file_data does for a target that
// does not exist, but leaves the copy unnamed in `out` until its commit: so copies may be made side by
// side and become visible one by one in a fixed order. ERROR_NOT_SUPPORTED (stage none) when the
// target's file system has no unnamed files; the caller then copies with copy_file_data. May run on
// any thread.
[[nodiscard]] Result stage_copy(std::string_view source_os2, std::string_view target_os2,
                                const CopyProgress& progress, CopyStage& stage, StagedCopy& out);

// Makes `target_os2` a symbolic link with the same text as the link `source_os2` (through a temporary
// name, so that an existing target is replaced only when the new link exists).
[[nodiscard]] Result copy_link(std::string_view source_os2, std::string_view target_os2);

// The size of the pieces the copy moves between two progress calls may grow up to this.
inline constexpr std::uint64_t COPY_PIECE_MAX = 8U << 20;

// The host path of the temporary file of the copy that runs now, "" when none runs (tests).
[[nodiscard]] std::string copy_temporary_path();

}  // namespace platform
