// The built-in operations on selected files: copy, move, delete and attribute.
#include "fileops/batch_steps.h"

#include "fileops/attributes.h"
#include "fileops/copy.h"
#include "fileops/copy_internal.h"
#include "fileops/delete.h"
#include "fileops/path_text.h"
#include "fileops/trash_ops.h"
#include "winlib/cancel_check.h"

namespace fileops {
namespace {

bool ask_target(BatchRun& run) {
  return ask_batch_destination(run.other_directory, run.list) == 1;
}

// Results 3 and 7 on A: or B: offer a new diskette (Yes repeats the entry); elsewhere they end the run,
// as 4, 6 and 8 do; the rest goes on with the next entry.
StepEnd after_copy(BatchRun& run, int result) {
  run.result = result;
  if (result == COPY_WRITE_FAILED || result == COPY_DISK_FULL) {
    if (is_diskette_target(run.other_directory) && ask_new_diskette(run.other_directory)) {
      return StepEnd::repeat;
    }
    run.go_on = false;
  } else if (result == COPY_SAME_FILE || result == COPY_BAD_PATH || result == COPY_CANCELLED) {
    run.go_on = false;
  }
  return StepEnd::next;
}

void show_target(BatchRun& run) {
  show_step_text(run, std::string(run.operation->text), run.path + " " + run.other_directory);
}

// With confirmation the copy question is asked for every file (the exists form for an existing
// target); any answer but Yes skips the entry.
bool confirmed(BatchRun& run) {
  if (!run.confirm) {
    return true;
  }
  std::string target = join_path(run.other_directory, run.entry->info->name);
  return confirm_copy(run.path, target, 2, 0) == 1;
}

// Without confirmation an existing target is replaced only as the replace question says.
StepEnd copy_step(BatchRun& run) {
  show_target(run);
  if (!confirmed(run)) {
    return StepEnd::next;
  }
  forget_free_space();
  winlib::CancelCheck cancel;
  return after_copy(run, copy_files_checked(run.path, run.other_directory, COPY_TO_DIR | COPY_KEEP_WINDOW,
                                            cancel, run.confirm ? nullptr : &run.replace));
}

StepEnd move_step(BatchRun& run) {
  show_target(run);
  if (!confirmed(run)) {
    return StepEnd::next;
  }
  bool renamed = false;
  // With confirmation the user has just said Yes to the exists question: the target is replaced.
  ReplaceRule confirmed_rule = ReplaceRule::replace_all;
  int result = move_one(run.path, run.other_directory, renamed, run.confirm ? &confirmed_rule : &run.replace);
  if (result == COPY_SKIPPED) {
    run.result = 0;
    return StepEnd::next;
  }
  if (result == COPY_OK) {
    run.result = 0;
    remove_run_entry(run);
    return StepEnd::removed;
  }
  if (renamed) {
    run.result = result;
    run.go_on = false;  // the target exists on the same drive
    return StepEnd::next;
  }
  return after_copy(run, result);
}

StepEnd delete_step(BatchRun& run) {
  const bool trash = trashing();
  show_step_text(run, trash ? "Trash  " : "Delete ", run.path);
  if (!ask_continue(run)) {
    if (run.escaped) {
      run.escaped = false;  // Esc ends the delete without the cancel question
      run.go_on = false;
    }
    return StepEnd::next;
  }
  if (!(trash ? trash_entry(run.path, run.entry->info->name)
              : delete_file(run.path, run.entry->info->name))) {
    run.result = 1;
    return StepEnd::next;
  }
  remove_run_entry(run);
  return StepEnd::removed;
}

StepEnd attribute_step(BatchRun& run) {
  (void)attribute_dialog(run.path, run.entry->info->attr);
  (void)ask_continue(run);
  return StepEnd::next;
}

constexpr BatchOperation BUILT_IN[] = {
    {OP_COPY, "Copy ", false, false, ask_target, copy_step},
    {OP_DELETE, nullptr, true, false, nullptr, delete_step},
    {OP_MOVE, "Move ", false, false, ask_target, move_step},
    {OP_ATTRIBUTE, "Attribute ", true, false, nullptr, attribute_step},
};

}  // namespace

std::span<const BatchOperation> built_in_operations() {
  return BUILT_IN;
}

}  // namespace fileops
