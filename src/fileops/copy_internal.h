// What the copy routines share among themselves (internal to the file operations).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileops/copy.h"
#include "platform/files/dir_walk.h"
#include "platform/files/file_copy.h"
#include "winlib/cancel_check.h"

namespace fileops {

// How a file fits onto its destination.
enum class Room : std::uint8_t {
  none,       // it does not fit: " Disk %c: full !"
  temporary,  // it fits beside the old destination: copy into a temporary file
  in_place,   // it fits only once the old destination is gone: overwrite it in place
};

// The room decision for `size` bytes at `target`, whose facts (it may exist) are `existing`, and
// whether the target's folder is still to be made.
struct RoomCheck {
  Room room = Room::temporary;
  bool folder_missing = false;
};
[[nodiscard]] RoomCheck check_room(const std::string& target, std::uint64_t size,
                                   const platform::PathFacts& existing);
// Tells the free-space check that a copy took `size` bytes.
void room_taken(std::uint64_t size);
// Tells the free-space check that `folder` was just made below `tree`, a folder this operation made:
// every folder in that tree lies on one file system, so free space last read for one of them holds
// for `folder` too.
void room_folder_made(const std::string& tree, const std::string& folder);
// Starts a new operation: free space is asked afresh (it is remembered only within one operation).
void forget_free_space();

// The room decision alone.
[[nodiscard]] Room room_for_copy(const std::string& target, std::uint64_t size,
                                 const platform::PathFacts& existing);

// The result of a copy or move step whose target the user chose to keep (the replace question's Skip):
// the run goes on with the next file.
inline constexpr int COPY_SKIPPED = 9;

// What to do with one existing target.
enum class ReplaceAnswer : std::uint8_t {
  replace,
  skip,
  cancel,  // Esc: the whole run ends
};

// " FILE EXISTS !, Replace file ? " for `source` and its existing `target` (both absolute), unless
// `rule` already holds an answer for the run; an answer for all is kept in `rule`.
[[nodiscard]] ReplaceAnswer ask_replace(const std::string& source, const std::string& target,
                                        ReplaceRule& rule);

// copy_files with the caller's cancel check (a tree copy shares one for all its files) and, when
// `replace` is given, the replace question before an existing target (a skipped file is no failure).
[[nodiscard]] int copy_files_checked(std::string_view source, std::string_view destination, int flags,
                                     winlib::CancelCheck& cancel, ReplaceRule* replace = nullptr);

// Shows the message of a failed platform copy and gives its COPY_* result (COPY_OK for no failure).
int report_copy_failure(platform::Result result, platform::CopyStage stage, const std::string& source,
                        const std::string& target, std::uint64_t copied);

// One file, source and target named in full. A COPY_* result, or COPY_SKIPPED when the replace question
// kept the target. `prepared`: both paths are absolute and in the case their drives use already (a tree
// copy builds them so). `replace`: ask the replace question before an existing target is replaced.
[[nodiscard]] int copy_one_file(const std::string& source_path, const std::string& target_path, int flags,
                                winlib::CancelCheck& cancel, bool prepared = false,
                                ReplaceRule* replace = nullptr);

// The copy-mode parts of the walker: the target of a source path spelled as the walk of the caller's
// start text spells it, the making of a walked folder's target, and the copy of one file (a link is
// made as a link) with the new-diskette question; false stops the walk.
[[nodiscard]] std::string tree_target(const std::string& given_path);
[[nodiscard]] bool tree_copy_folder(const std::string& given_path, const std::string& source);
// `facts` (may be null) are the source's facts as the walk read them.
[[nodiscard]] bool tree_copy_file(const std::string& given_path, const std::string& source, bool link,
                                  const platform::WalkStat* facts, winlib::CancelCheck& cancel);

// move_file that also tells whether a failure was the rename's (then its platform result is returned;
// otherwise a COPY_* code of the copy across drives or file systems). With `replace`, an existing target
// is replaced or kept as the replace question (or the rule it left) says, on one drive too; COPY_SKIPPED
// when it is kept.
[[nodiscard]] int move_one(std::string_view name, std::string_view destination, bool& renamed,
                           ReplaceRule* replace = nullptr);

// "Enter a new Disk in drive %c:  ? " for the target's drive; true for Yes.
[[nodiscard]] bool ask_new_diskette(const std::string& target);
// True when the target lies on drive A: or B:, whose full disks may be changed.
[[nodiscard]] bool is_diskette_target(const std::string& target);

}  // namespace fileops
