// Copying and moving files: copy_files with its flags and result codes, the overwrite and exists
// questions, the free-space check, move_file, copy_tree and the shared progress window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileops {

// Flags of copy_files.
inline constexpr int COPY_TO_DIR = 1;         // the destination is a folder; each file keeps its name
inline constexpr int COPY_ASK_OVERWRITE = 2;  // ask before an existing destination file is replaced
inline constexpr int COPY_KEEP_WINDOW = 4;    // one step of a batch: the progress window stays open and
                                              // the window current before the call is current again
inline constexpr int COPY_PATTERN = 16;       // the source's last component is a pattern ("*", "?");
                                              // without it the source names one file literally
inline constexpr int COPY_QUIET = 32;         // no progress window and no progress display

// Result codes of copy_files (0 success; the first failure ends the call).
inline constexpr int COPY_OK = 0;
inline constexpr int COPY_NO_SOURCE = 1;      // nothing matches, the source cannot be opened, or the
                                              // user declined to overwrite
inline constexpr int COPY_TARGET_FAILED = 2;  // the destination cannot be created
inline constexpr int COPY_WRITE_FAILED = 3;   // a write failed
inline constexpr int COPY_SAME_FILE = 4;      // source and destination are the same file
inline constexpr int COPY_READ_FAILED = 5;    // reading the source failed
inline constexpr int COPY_BAD_PATH = 6;       // a path cannot be made absolute
inline constexpr int COPY_DISK_FULL = 7;      // not enough free space on the destination
inline constexpr int COPY_CANCELLED = 8;      // cancelled by the user, or no memory for a buffer

// What the replace question's answers leave for the rest of one run (a copy with subdirectories, or a
// batch copy or move without confirmation): ask for each existing target, or one answer for all.
enum class ReplaceRule : std::uint8_t {
  ask,            // ask before each existing target is replaced
  replace_all,    // replace every existing target
  skip_all,       // keep every existing target
  replace_older,  // replace an existing target only when it is older than its source
};

// Copies every file that `source` names (one file, or with COPY_PATTERN every match of its last
// component; folders never match) to `destination` (a file name, or a folder with COPY_TO_DIR).
// Missing destination folders are made. Returns a COPY_* result code.
[[nodiscard]] int copy_files(std::string_view source, std::string_view destination, int flags);

// Asks whether a copy (or another write of `destination`) may go on; 1 to go on, else 0. `mode` 1
// asks only when the destination exists, 2 asks for every file; `kind` 0 uses the copy wording, any
// other the "Continue execution ?" wording. An empty destination counts as existing.
[[nodiscard]] int confirm_copy(std::string_view source, std::string_view destination, int mode, int kind);

// 1 when the file system that would hold `destination` cannot take `size` more bytes (the size of
// a destination that is replaced counts as free; an exact fit is refused), else 0. `drive` is the
// destination's drive letter.
[[nodiscard]] int disk_has_room(char drive, std::uint64_t size, std::string_view destination);

// Moves one file into the folder `destination` under its own name: a rename on one drive and one
// host file system, else a copy (with the overwrite question) and a delete. 0, or the failure
// after "MOVE ERROR %s -> %s": the copy's result code, or the rename's platform result.
[[nodiscard]] int move_file(std::string_view name, std::string_view destination);

// Copies every file below the folder part of `source` whose name matches its last component, with
// all subfolders, rebuilding the source's absolute folder below `destination_root` (C:\A\B\*.* to D:\X
// gives D:\X\A\B\...). Returns 0 when the walk ran to its end, else the code that stopped it.
[[nodiscard]] int copy_tree(std::string_view source, std::string_view destination_root);

// The shared progress window: opened when needed, closed by the batch or tree copy that owns it.
void open_copy_window();
void close_copy_window();

// The progress bar row for a file of `size` bytes of which `copied` are written: 66 columns, one
// two-character cell per half block of 32768 bytes, filled cells "▒▒", background "░░", wrapping
// after 17 blocks with the background of what then remains.
[[nodiscard]] std::u32string progress_bar(std::uint64_t size, std::uint64_t copied);

}  // namespace fileops
