// move_file: a rename where the host allows it, else a copy and a delete (across drives, and across
// host file systems within one drive, as mv does).
#include "fileops/copy.h"
#include "fileops/copy_internal.h"
#include "fileops/delete.h"
#include "fileops/path_text.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_ops.h"
#include "winlib/cancel_check.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"

namespace fileops {
namespace {

void move_error(const std::string& source, const std::string& target) {
  (void)winlib::msg_box("MOVE ERROR %s -> %s", winlib::shown_name(source, SHOWN_PAIR_CELLS).c_str(),
                        winlib::shown_name(target, SHOWN_PAIR_CELLS).c_str());
}

// Copies and then deletes the source; a delete that fails keeps both files and reports the move error.
// `replacing`: the user has already agreed to replace the target.
int copy_and_delete(const std::string& source, const std::string& target, bool replacing) {
  forget_free_space();
  winlib::CancelCheck cancel;
  // Without an earlier agreement the copy itself asks before it overwrites a target.
  int flags = replacing ? COPY_QUIET : COPY_ASK_OVERWRITE | COPY_QUIET;
  int result = copy_one_file(source, target, flags, cancel);
  // The source is deleted only after a complete copy; with any other result the right side is not
  // evaluated and the source stays.
  if (result == COPY_OK && remove_file_quietly(source) != platform::NO_ERROR) {
    result = COPY_NO_SOURCE;
  }
  // A cancel was the user's own choice and gets no error box.
  if (result != COPY_OK && result != COPY_CANCELLED) {
    move_error(source, target);
  }
  return result;
}

}  // namespace

int move_file(std::string_view name, std::string_view destination) {
  bool renamed = false;
  return move_one(name, destination, renamed);
}

// Resolves both names, rules out a move onto itself, settles the replace question, then renames or
// copies. The order matters: nothing is changed on disk before the checks and the answer are in.
int move_one(std::string_view name, std::string_view destination, bool& renamed, ReplaceRule* replace) {
  renamed = false;
  std::string folder;
  std::string file;
  split_at_last_backslash(name, "", folder, file);
  std::string source;
  std::string target;
  if (!absolute_path(name, source) || !absolute_path(join_path(destination, file), target)) {
    move_error(std::string(name), join_path(destination, file));
    return COPY_BAD_PATH;
  }
  // Folding comes before the lookups, so that the facts, the question and the move all use the
  // same spelling.
  source = fold_for_drive(source);
  target = fold_for_drive(target);
  platform::PathFacts from;
  platform::PathFacts to;
  bool source_found = platform::path_facts(source, from) == platform::NO_ERROR;
  bool target_found = platform::path_facts(target, to) == platform::NO_ERROR;
  // Two different paths can lead to one file; copying it onto itself and then deleting the source
  // could lose the data.
  if (source_found && target_found && platform::same_file(from, to)) {
    (void)winlib::msg_box("Source and Destination are identical !\n%s",
                          winlib::shown_name(source, SHOWN_PATH_CELLS).c_str());
    return COPY_SAME_FILE;
  }
  bool replacing = false;
  // The question is put only for a file over an existing file, and only when the caller passed a
  // rule.
  if (replace != nullptr && source_found && !from.directory && to.exists && !to.directory) {
    ReplaceAnswer answer = ask_replace(source, target, *replace);
    if (answer != ReplaceAnswer::replace) {
      return answer == ReplaceAnswer::skip ? COPY_SKIPPED : COPY_CANCELLED;
    }
    replacing = true;
  }
  if (source[0] != target[0]) {
    return copy_and_delete(source, target, replacing);
  }
  // Without an agreement the target is kept, so an existing one makes the rename fail instead of
  // being overwritten.
  platform::Result result = platform::move_path(
      source, target, replacing ? platform::MoveTarget::replace : platform::MoveTarget::keep);
  // One drive letter can span several host file systems, where a rename is impossible.
  if (result == platform::ERROR_NOT_SAME_DEVICE) {
    return copy_and_delete(source, target, replacing);
  }
  if (result != platform::NO_ERROR) {
    renamed = true;
    move_error(source, target);
  }
  return result;
}

}  // namespace fileops
