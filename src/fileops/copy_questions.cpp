// The questions and checks before a copy writes: the overwrite and exists questions with their tone,
// and the free-space check.
#include <algorithm>
#include <chrono>
#include <string>

#include "fileops/copy.h"
#include "fileops/copy_internal.h"
#include "fileops/path_text.h"
#include "platform/files/file_ops.h"
#include "platform/terminal/cell_display.h"
#include "platform/terminal/utf8.h"
#include "winlib/choice_box.h"
#include "winlib/keyboard.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace fileops {
namespace {

constexpr int kToneHz = 2000;
constexpr int kToneMs = 165;

// What the questions show of one file.
struct Shown {
  bool exists = false;
  std::string name;
  platform::FindBuffer entry;
};

// A folder counts as not existing here, because only a file can be overwritten. The name comes
// from the found entry, so it is the bare name without the path that was asked for.
Shown look_up(std::string_view path) {
  Shown shown;
  shown.exists = platform::path_info(path, shown.entry) == platform::NO_ERROR &&
                 (shown.entry.attr & platform::FILE_DIRECTORY) == 0;
  shown.name = shown.entry.name;
  return shown;
}

// Measures in screen cells, not bytes, so names with multi-byte characters still line up. Longer
// text comes back uncut.
std::string padded(std::string text, std::size_t chars) {
  auto length = static_cast<std::size_t>(platform::text_width(text));  // cells on screen
  if (length < chars) {
    text.append(chars - length, ' ');
  }
  return text;
}

// "NAME SIZE DD.MM.YY HH:MM" with the name padded to `width` characters.
std::string fields(const std::string& name, const platform::FindBuffer& entry, std::size_t width) {
  char figures[80];
  // The date packs day, month and years since 1980 into 5, 4 and 7 bits: 22705 gives 17, 5 and 44,
  // shown as 17.05.24. The time keeps its seconds in the low 5 bits, which are dropped.
  std::snprintf(figures, sizeof figures, " %llu %02d.%02d.%02d %02d:%02d",
                static_cast<unsigned long long>(entry.size), entry.write_date & 31,
                (entry.write_date >> 5) & 15, ((entry.write_date >> 9) + 1980) % 100, entry.write_time >> 11,
                (entry.write_time >> 5) & 63);
  return padded(winlib::shown_name(name, static_cast<int>(width)), width) + figures;
}

bool ask_new_file(int kind, const Shown& file) {
  if (kind == 0) {
    return winlib::ask_yes_no(1, " Copy File : %s ?", fields(file.name, file.entry, 30).c_str()) == 'Y';
  }
  return winlib::ask_yes_no(1, " FILE EXISTS : %s\n Continue execution ?",
                            fields(file.name, file.entry, 30).c_str()) == 'Y';
}

// The nearest folder above `target` that exists.
std::string existing_folder(const std::string& target) {
  // Climbs one level per round: for C:\A\B\f with only C:\A present it tries C:\A\B, then returns
  // C:\A.
  std::string folder = target;
  for (;;) {
    std::string parent;
    std::string name;
    split_at_last_backslash(folder, "", parent, name);
    // Nothing is left above, so the climb ends here with a parent that was not looked up and may
    // be empty.
    if (parent.empty() || parent == folder) {
      return parent;
    }
    platform::PathFacts facts;
    if (platform::path_facts(parent, facts) == platform::NO_ERROR && facts.directory) {
      return parent;
    }
    folder = parent;
  }
}

}  // namespace

// Returns 1 to go on and 0 when the user did not answer Y. With no file in the way only mode 2
// asks; otherwise the tone sounds and the question depends on `kind` and on which of the two files
// were found.
int confirm_copy(std::string_view source, std::string_view destination, int mode, int kind) {
  Shown from = look_up(source);
  Shown to;
  if (destination.empty()) {
    to = from;
    // Set even when the source was not found, so that an empty destination skips the new-file
    // branch and a missing source then returns 1 without a question.
    to.exists = true;
  } else {
    to = look_up(destination);
  }
  if (!to.exists) {
    return mode == 2 ? static_cast<int>(ask_new_file(kind, from)) : 1;
  }
  if (!from.exists) {
    if (destination.empty()) {
      return 1;
    }
    winlib::beep(kToneHz, kToneMs);
    // There is no source file to describe, so the question shows the existing destination instead.
    return static_cast<int>(ask_new_file(kind, to));
  }
  winlib::beep(kToneHz, kToneMs);
  if (kind != 0) {
    return static_cast<int>(winlib::ask_yes_no(0, " FILE EXISTS : %s\n Continue execution ?",
                                               fields(from.name, from.entry, 30).c_str()) == 'Y');
  }
  // The destination appears as the caller gave it, path included, while the source appears under
  // its bare name.
  std::string shown_destination(destination);
  return static_cast<int>(winlib::ask_yes_no(0, " FILE EXISTS !, Copy file ? \n\n Source : %s\n Dest.  : %s",
                                             fields(from.name, from.entry, 35).c_str(),
                                             fields(shown_destination, to.entry, 35).c_str()) == 'Y');
}

namespace {

constexpr const char* REPLACE_QUESTION = " FILE EXISTS !, Replace file ? \n\n Source : %s\n Dest.  : %s";
// The answers, in the order of ReplaceButton.
constexpr const char* REPLACE_BUTTONS[] = {"^Replace", "^Skip", "Replace ^all", "S^kip all", "^Older only"};
enum ReplaceButton { kReplace, kSkip, kReplaceAll, kSkipAll, kOlderOnly };

// True when `target` was last written before `source`.
bool target_older(const std::string& source, const std::string& target) {
  platform::PathFacts from;
  platform::PathFacts to;
  // If either file cannot be examined, the target does not count as older, so the older-only rule
  // skips it rather than overwriting.
  if (platform::path_facts(source, from) != platform::NO_ERROR ||
      platform::path_facts(target, to) != platform::NO_ERROR) {
    return false;
  }
  // Nanoseconds decide only when the seconds are equal; identical times mean not older, so such a
  // file is skipped.
  return to.mtime_seconds != from.mtime_seconds ? to.mtime_seconds < from.mtime_seconds
                                                : to.mtime_nanoseconds < from.mtime_nanoseconds;
}

ReplaceAnswer answer_of_rule(ReplaceRule rule, const std::string& source, const std::string& target) {
  switch (rule) {
    case ReplaceRule::replace_all:
      return ReplaceAnswer::replace;
    case ReplaceRule::skip_all:
      return ReplaceAnswer::skip;
    case ReplaceRule::replace_older:
      return target_older(source, target) ? ReplaceAnswer::replace : ReplaceAnswer::skip;
    // ask_replace does not get here with this rule: it has either returned or stored another one
    // before the call.
    case ReplaceRule::ask:
      break;
  }
  return ReplaceAnswer::cancel;
}

}  // namespace

// `rule` is read and written: an answer meant for all files is stored there, so later calls with
// the same variable no longer ask. Replace and Skip leave it alone, and the next conflict asks
// again.
ReplaceAnswer ask_replace(const std::string& source, const std::string& target, ReplaceRule& rule) {
  if (rule == ReplaceRule::ask) {
    Shown from = look_up(source);
    Shown to = look_up(target);
    winlib::beep(kToneHz, kToneMs);
    int answer =
        winlib::ask_choice(REPLACE_BUTTONS, kSkip, REPLACE_QUESTION,
                           fields(from.name, from.entry, 35).c_str(), fields(target, to.entry, 35).c_str());
    switch (answer) {
      case kReplace:
        return ReplaceAnswer::replace;
      case kSkip:
        return ReplaceAnswer::skip;
      case kReplaceAll:
        rule = ReplaceRule::replace_all;
        break;
      case kSkipAll:
        rule = ReplaceRule::skip_all;
        break;
      // The current file goes through the new rule as well, so this answer may skip the very file
      // the question was about.
      case kOlderOnly:
        rule = ReplaceRule::replace_older;
        break;
      default:
        return ReplaceAnswer::cancel;
    }
  }
  return answer_of_rule(rule, source, target);
}

namespace {

// The free space of the folder the last check found, for a moment: the files of one folder in a tree
// copy take it from here instead of asking the file system for each of them.
struct FreeSpaceMemo {
  std::string folder;
  std::uint64_t free_bytes = 0;
  // The clock's epoch as the default makes an empty memo count as expired.
  std::chrono::steady_clock::time_point until{};
};
// No lock guards this, so the functions that use it must stay on one thread.
FreeSpaceMemo memo;
// Using the memo does not extend its time, so space taken by other programs goes unnoticed for at
// most this long.
constexpr auto kMemoTime = std::chrono::milliseconds(250);

}  // namespace

// Compares the size with the free space at the nearest existing folder, which also tells whether
// the target's own folder is missing. While it is missing, the memo holds a folder higher up, so
// the next check asks again unless room_folder_made moves the memo.
RoomCheck check_room(const std::string& target, std::uint64_t size, const platform::PathFacts& existing) {
  std::string parent;
  std::string name;
  split_at_last_backslash(target, "", parent, name);
  RoomCheck check;
  auto now = std::chrono::steady_clock::now();
  if (parent != memo.folder || now >= memo.until) {
    std::string folder = existing_folder(target);
    std::uint64_t free_bytes = 0;
    if (platform::folder_free_bytes(folder, free_bytes) != platform::NO_ERROR) {
      return check;  // the copy itself will tell
    }
    memo = {folder, free_bytes, now + kMemoTime};
  }
  check.folder_missing = memo.folder != parent;
  // Strictly greater: with 4096 bytes free, 4095 fit and 4096 do not.
  if (memo.free_bytes > size) {
    return check;
  }
  std::uint64_t replaced = existing.regular ? existing.size : 0;
  // With 4096 bytes free and an old file of 16384, a size of 18000 fits only in place, and 20480
  // does not fit at all.
  check.room = replaced > 0 && memo.free_bytes + replaced > size ? Room::in_place : Room::none;
  return check;
}

// Moves the memo down to a folder just made, keeping its figure and expiry, so the first file
// there need not ask again. A memo from outside `tree` stays put, since it may describe another
// disk.
void room_folder_made(const std::string& tree, const std::string& folder) {
  if (memo.folder == tree || lies_below(memo.folder, tree)) {
    memo.folder = folder;
  }
}

void forget_free_space() {
  memo = {};
}

// Counts a copy before its bytes are written, so files queued together are not each promised the
// same space. Call it right after check_room for the same target, as it does not look at the
// folder. The subtraction stops at 0 because an unsigned value would wrap to a huge one.
void room_taken(std::uint64_t size) {
  memo.free_bytes -= std::min(memo.free_bytes, size);
}

Room room_for_copy(const std::string& target, std::uint64_t size, const platform::PathFacts& existing) {
  return check_room(target, size, existing).room;
}

// Returns 1 when the file does not fit and 0 when it does, also if only by replacing the old file
// in place. A path that cannot be made absolute gives 0 too. The drive letter is ignored; the
// destination decides.
int disk_has_room(char /*drive*/, std::uint64_t size, std::string_view destination) {
  std::string target;
  if (!absolute_path(destination, target)) {
    return 0;
  }
  platform::PathFacts existing;
  (void)platform::path_facts(target, existing);
  // Forces a fresh figure instead of one up to 250 ms old.
  forget_free_space();
  return room_for_copy(target, size, existing) == Room::none ? 1 : 0;
}

}  // namespace fileops
