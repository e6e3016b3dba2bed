// copy_files: every file a source names, each checked (same file, overwrite question, free space,
// target folder) and then copied by the platform's copy with the progress window.
#include "fileops/copy.h"

#include <vector>

#include "fileops/copy_display.h"
#include "fileops/copy_internal.h"
#include "fileops/make_dir.h"
#include "fileops/path_text.h"
#include "platform/files/dir_search.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_ops.h"
#include "platform/system/error_text.h"
#include "winlib/cancel_check.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace fileops {
namespace {

// Expands a source into a list of files and takes each through checks, the data copy and the
// report of its outcome. copy_files starts a fresh operation, copy_files_checked loops over the
// matches, and copy_one_file runs prepare_copy before any data moves. The first result other than
// COPY_OK ends the loop and becomes the return value. Remembered free space is shared by the files
// of one call: a finished copy is deducted from it, a failed one discards it.
constexpr const char* OPEN_ERROR = "File open error %s \n%s";
constexpr const char* NOT_A_FILE = "Not a regular file (a FIFO, socket or device)";
constexpr const char* IS_A_DIRECTORY = "Is a directory";
constexpr const char* SAME_FILE = "Source and Destination are identical !\n%s";
constexpr const char* DISK_FULL = " Disk %c: full !";
// Hidden, read-only and system files take part in a pattern search; the directory attribute is
// left out because folders must not match.
constexpr std::uint8_t kMatchAttributes =
    platform::FILE_READONLY | platform::FILE_HIDDEN | platform::FILE_SYSTEM;

// One file the source names.
struct Match {
  std::string name;
  bool special = false;  // a FIFO, socket or device: never read
};

// The open error with its reason on the line below the name.
void show_open_error(const std::string& path, const std::string& reason) {
  (void)winlib::msg_box(OPEN_ERROR, winlib::shown_name(path).c_str(), winlib::shown_name(reason).c_str());
}
void show_open_error(const std::string& path, platform::Result result) {
  show_open_error(path, platform::result_text(result));
}

// The files that `source` names: one literally, or every match of its pattern. Folders never match.
// Without a match `failure` says why.
std::vector<Match> find_matches(std::string_view source, bool pattern, std::string& failure) {
  std::vector<Match> matches;
  platform::FindBuffer found;
  if (!pattern) {
    platform::Result result = platform::path_info(source, found);
    if (result == platform::NO_ERROR && (found.attr & platform::FILE_DIRECTORY) == 0) {
      platform::PathFacts facts;
      bool special = platform::path_facts(source, facts) == platform::NO_ERROR && !facts.regular;
      matches.push_back({found.name, special});
    }
    // Filled in even when a match was found; the caller reads it only if the list is empty. An
    // existing folder named as the source ends up here with "Is a directory".
    failure = result != platform::NO_ERROR ? platform::result_text(result) : IS_A_DIRECTORY;
    return matches;
  }
  failure = platform::result_text(platform::ERROR_FILE_NOT_FOUND);
  platform::DirSearch search;
  std::string folder;
  std::string name;
  split_at_last_backslash(source, "", folder, name);
  for (platform::Result result = search.first(source, kMatchAttributes, found); result == platform::NO_ERROR;
       result = search.next(found)) {
    bool special = false;
    // Facts are asked for only where the attributes leave a doubt, so ordinary files need no
    // second query.
    if ((found.attr & (platform::FILE_SYSTEM | platform::FILE_LINK)) != 0) {
      platform::PathFacts facts;  // the system bit also marks FIFOs, sockets and devices
      // A match whose facts cannot be read counts as special too, so the pattern copy passes over
      // it instead of stopping there.
      special =
          platform::path_facts(join_path(folder, found.name), facts) != platform::NO_ERROR || !facts.regular;
    }
    matches.push_back({found.name, special});
  }
  return matches;
}

}  // namespace

// The stage picks the result code; `result` only separates a full disk from other failures and
// supplies the reason text. `target` must begin with its drive letter, since the disk-full message
// prints target[0]. `copied` appears only in the read error, as the number of bytes reached.
int report_copy_failure(platform::Result result, platform::CopyStage stage, const std::string& source,
                        const std::string& target, std::uint64_t copied) {
  bool full = result == platform::ERROR_DISK_FULL;
  switch (stage) {
    case platform::CopyStage::source:
      show_open_error(source, result);
      return COPY_NO_SOURCE;
    case platform::CopyStage::target:
      if (full) {
        (void)winlib::msg_box(DISK_FULL, target[0]);
        return COPY_DISK_FULL;
      }
      show_open_error(target, result);
      return COPY_TARGET_FAILED;
    case platform::CopyStage::read:
      (void)winlib::msg_box("READ ERROR %llu", static_cast<unsigned long long>(copied));
      return COPY_READ_FAILED;
    case platform::CopyStage::write:
      if (full) {
        (void)winlib::msg_box(DISK_FULL, target[0]);
        return COPY_DISK_FULL;
      }
      (void)winlib::msg_box(" Write error ! ");
      return COPY_WRITE_FAILED;
    // The user asked for this end, so no message is shown.
    case platform::CopyStage::cancelled:
      return COPY_CANCELLED;
    case platform::CopyStage::none:
      break;
  }
  return COPY_OK;
}

namespace {

// Everything before the data moves: same file, overwrite question, free space, target folder.
int prepare_copy(const std::string& source, const std::string& target, int flags, platform::PathFacts& from,
                 platform::PathFacts& to, Room& room) {
  if (platform::Result found = platform::path_facts(source, from); found != platform::NO_ERROR) {
    show_open_error(source, found);
    return COPY_NO_SOURCE;
  }
  // Must come before the copy opens the source: opening a FIFO can block until something writes to
  // it.
  if (!from.regular) {
    show_open_error(source, NOT_A_FILE);
    return COPY_NO_SOURCE;
  }
  (void)platform::path_facts(target, to);
  // Compares facts rather than path texts, so two spellings of one file can be recognised. It has
  // to precede any writing, which could destroy the only copy of the data.
  if (platform::same_file(from, to)) {
    (void)winlib::msg_box(SAME_FILE, winlib::shown_name(source).c_str());
    return COPY_SAME_FILE;
  }
  if (to.directory) {
    show_open_error(target, IS_A_DIRECTORY);
    return COPY_TARGET_FAILED;
  }
  // Mode 1 asks only if the target exists. A refusal returns COPY_NO_SOURCE, which also ends the
  // caller's loop, so later matches are not copied.
  if ((flags & COPY_ASK_OVERWRITE) != 0 && confirm_copy(source, target, 1, 0) != 1) {
    return COPY_NO_SOURCE;
  }
  int result = COPY_OK;
  // The target's facts go along because the space of a file being replaced counts as free. The
  // answer also decides how copy_one_file writes.
  RoomCheck check = check_room(target, from.size, to);
  room = check.room;
  if (room == Room::none) {
    forget_free_space();  // a new diskette may come
    (void)winlib::msg_box(DISK_FULL, target[0]);
    result = COPY_DISK_FULL;
  }
  if (check.folder_missing) {
    std::string folder;
    std::string name;
    split_at_last_backslash(target, "", folder, name);
    (void)make_path(folder);
  }
  return result;
}

}  // namespace

int copy_one_file(const std::string& source_path, const std::string& target_path, int flags,
                  winlib::CancelCheck& cancel, bool prepared) {
  std::string source = source_path;
  std::string target = target_path;
  // Paths are made absolute before their case is folded for the drive, and the later checks and
  // messages rely on a leading drive letter. A caller passing `prepared` guarantees both steps.
  if (!prepared) {
    if (!absolute_path(source_path, source) || !absolute_path(target_path, target)) {
      return COPY_BAD_PATH;
    }
    source = fold_for_drive(source);
    target = fold_for_drive(target);
  }
  platform::PathFacts from;
  platform::PathFacts to;
  Room room = Room::temporary;
  int result = prepare_copy(source, target, flags, from, to, room);
  if (result != COPY_OK) {
    return result;
  }
  bool quiet = (flags & COPY_QUIET) != 0;
  CopyDisplay display;
  if (!quiet) {
    display.begin(source, target, from.size);
  }
  // Kept outside the callback because the read error reports it after the copy has ended.
  std::uint64_t copied = 0;
  platform::CopyStage stage = platform::CopyStage::none;
  // Writing in place is chosen only when the file fits solely by giving up the old target;
  // otherwise a temporary file takes the data. The callback ends the copy by returning false.
  platform::Result done = platform::copy_file_data(
      source, target,
      [&](std::uint64_t so_far) {
        copied = so_far;
        if (!quiet) {
          display.update(so_far);
        }
        // Asked in quiet mode as well, so a copy without a progress window can still be cancelled.
        return !cancel.requested();
      },
      stage, room == Room::in_place ? platform::CopyWrite::in_place : platform::CopyWrite::through_temporary,
      !to.exists);
  if (stage != platform::CopyStage::none) {
    forget_free_space();  // what failed may have been the disk: ask it afresh next time
  } else {
    // Keeps the remembered free space in step, so the next file is checked against what this one
    // left.
    room_taken(from.size);
    if (!quiet) {
      display.finish(from.size);
    }
  }
  return report_copy_failure(done, stage, source, target, copied);
}

int copy_files_checked(std::string_view source, std::string_view destination, int flags,
                       winlib::CancelCheck& cancel) {
  std::string folder;
  std::string pattern;
  split_at_last_backslash(source, "", folder, pattern);
  std::string failure;
  // The whole list is built before the first copy, so files created in the searched folder
  // meanwhile are not picked up as sources.
  std::vector<Match> matches = find_matches(source, (flags & COPY_PATTERN) != 0, failure);
  if (matches.empty()) {
    show_open_error(std::string(source), failure);
    return COPY_NO_SOURCE;
  }
  // Saved now because the progress window becomes the current one during the copies.
  winlib::Window* caller = winlib::current_window;
  int result = COPY_OK;
  for (const Match& match : matches) {
    // Matches hold bare names, so the source's folder is put back in front. A source with no
    // folder part keeps the name alone, and copy_one_file makes it absolute.
    std::string from = folder.empty() ? match.name : join_path(folder, match.name);
    // Skipping leaves `result` alone: a pattern that matches nothing but special files returns
    // COPY_OK. A special file named literally goes on to prepare_copy, which reports it as an
    // error.
    if (match.special && (flags & COPY_PATTERN) != 0) {
      winlib::msg_flash("%s skipped: not a file", winlib::shown_name(match.name, 40).c_str());
      continue;
    }
    // With COPY_TO_DIR, a match a.txt and destination D:\X give D:\X\a.txt; without it the
    // destination is already the full target name.
    std::string to =
        (flags & COPY_TO_DIR) != 0 ? join_path(destination, match.name) : std::string(destination);
    result = copy_one_file(from, to, flags, cancel);
    if (result != COPY_OK) {
      break;
    }
  }
  // Reached after a failure too, so the window is closed or handed back either way. In a batch,
  // pending progress is drawn before the caller's window is selected again, and a caller's window
  // that is no longer open is left alone.
  if ((flags & COPY_QUIET) == 0) {
    if ((flags & COPY_KEEP_WINDOW) == 0) {
      close_copy_window();
    } else if (flush_copy_display(); caller != nullptr && caller->is_open != 0) {
      winlib::win_select(caller);
    }
  }
  return result;
}

int copy_files(std::string_view source, std::string_view destination, int flags) {
  // Free space remembered from an earlier call may be out of date, as other programs or a changed
  // disk can alter it.
  forget_free_space();
  winlib::CancelCheck cancel;
  return copy_files_checked(source, destination, flags, cancel);
}

}  // namespace fileops
