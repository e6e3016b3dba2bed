// Copy with subdirectories: the walker in copy mode rebuilds the source folder below the destination
// root, makes each folder before its files, copies links as links, and offers a new diskette on A:
// and B: when one fills up.
#include <memory>
#include <vector>

#include "fileops/copy.h"
#include "fileops/copy_internal.h"
#include "fileops/copy_pipeline.h"
#include "fileops/make_dir.h"
#include "fileops/path_text.h"
#include "fileops/walker.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_ops.h"
#include "platform/files/os2_path.h"
#include "winlib/message_box.h"
#include "winlib/path_prompt.h"
#include "winlib/shown_name.h"

namespace fileops {
namespace {

constexpr const char* NEW_DISK = "Enter a new Disk in drive %c:  ? ";

// The replace question's answers for the rest of the tree copy that runs.
ReplaceRule tree_replace = ReplaceRule::ask;

// Copies one link as a link; an existing target is replaced only as the replace question says.
int copy_link_step(const std::string& source, const std::string& target) {
  if (platform::path_exists(target)) {
    ReplaceAnswer answer = ask_replace(source, target, tree_replace);
    if (answer != ReplaceAnswer::replace) {
      return answer == ReplaceAnswer::skip ? COPY_SKIPPED : COPY_CANCELLED;
    }
  }
  platform::Result made = platform::copy_link(source, target);
  if (made == platform::ERROR_DISK_FULL) {
    (void)winlib::msg_box(" Disk %c: full !", target[0]);
    return COPY_DISK_FULL;
  }
  if (made != platform::NO_ERROR) {
    (void)winlib::msg_box("File open error %s \n", winlib::shown_name(target, SHOWN_PATH_CELLS).c_str());
    return COPY_TARGET_FAILED;
  }
  return COPY_OK;
}

// The parallel side of the tree copy that runs now: the pipeline of copies, whether the folder being
// walked was made by this copy (then none of its files exists yet, and the same-file and overwrite
// checks have nothing to find), and the folders made while copies were queued, so that a failure can
// take back those that the copy of one file after the other would not have made yet.
struct TreeCopyRun {
  std::unique_ptr<CopyPipeline> pipeline;
  bool fresh_folder = false;
  std::vector<std::string> fresh_chain;  // the folders this copy made that hold the one walked now
  struct MadeFolder {
    std::uint64_t after_queued;  // copies queued when it was made
    std::string path;
  };
  std::vector<MadeFolder> made;
};
TreeCopyRun* tree_run = nullptr;

bool is_diskette(const std::string& path) {
  return !path.empty() && (path[0] == 'A' || path[0] == 'B' || path[0] == 'a' || path[0] == 'b');
}

// True when the folder `target` (which need not exist yet) is `source` or lies below it.
bool lies_in(const std::string& target, const std::string& source) {
  platform::PathFacts origin;
  if (platform::path_facts(source, origin) != platform::NO_ERROR) {
    return false;
  }
  std::string folder = target;
  for (;;) {
    platform::PathFacts facts;
    if (platform::path_facts(folder, facts) == platform::NO_ERROR && platform::same_file(facts, origin)) {
      return true;
    }
    std::string parent;
    std::string name;
    split_at_last_backslash(folder, "", parent, name);
    if (parent.empty() || parent == folder) {
      return false;
    }
    folder = parent;
  }
}

}  // namespace

bool ask_new_diskette(const std::string& target) {
  return winlib::ask_yes_no(1, NEW_DISK, target[0]) == 'Y';
}

bool is_diskette_target(const std::string& target) {
  return is_diskette(target);
}

std::string tree_target(const std::string& given_path) {
  std::string_view rest(given_path);
  if (platform::path_drive(rest) != 0) {
    rest.remove_prefix(2);
  }
  std::string target = walk_state.destination_root;
  bool root_slash = !target.empty() && target.back() == '\\';
  bool rest_slash = !rest.empty() && rest.front() == '\\';
  if (root_slash && rest_slash) {
    rest.remove_prefix(1);
  } else if (!root_slash && !rest_slash && !rest.empty()) {
    target += '\\';
  }
  target += rest;
  std::string full;
  return absolute_path(target, full) ? fold_for_drive(full) : target;
}

namespace {

// Takes back the folders made after the copy that stopped the pipeline was queued (they are empty:
// nothing queued after it became visible), newest first.
void take_back_folders(TreeCopyRun& run) {
  std::uint64_t failed_at = run.pipeline->committed();
  for (auto it = run.made.rbegin(); it != run.made.rend() && it->after_queued > failed_at; ++it) {
    (void)platform::remove_dir(it->path);
  }
  run.made.clear();
}

// Makes every queued copy visible before the walk does anything else that shows or asks; false (with
// the result kept) when one of them failed.
bool settle_queued() {
  if (tree_run == nullptr || !tree_run->pipeline) {
    return true;
  }
  if (tree_run->pipeline->drain()) {
    tree_run->made.clear();
    return true;
  }
  walk_state.copy_result = tree_run->pipeline->result();
  take_back_folders(*tree_run);
  return false;
}

// Queues the copy of a file into a folder this copy made; false when it must take the common way.
bool queue_copy(const std::string& source, const std::string& target, const platform::WalkStat* facts,
                bool& queued) {
  queued = false;
  if (tree_run == nullptr || !tree_run->pipeline || !tree_run->fresh_folder || facts == nullptr ||
      is_diskette(target)) {
    return true;
  }
  RoomCheck check = check_room(target, facts->size, platform::PathFacts{});
  if (check.room != Room::temporary || check.folder_missing) {
    return true;  // the common way says why
  }
  room_taken(facts->size);
  queued = true;
  if (tree_run->pipeline->add(source, target, facts->size)) {
    return true;
  }
  walk_state.copy_result = tree_run->pipeline->result();
  take_back_folders(*tree_run);
  return false;
}

// Below a folder this copy made nothing can be in the way, so the folder is made at once, without
// looking for it and its parents first; true when it was made so.
bool make_below_fresh(TreeCopyRun& run, const std::string& target) {
  std::size_t cut = target.rfind('\\');
  std::string_view parent = std::string_view(target).substr(0, cut == std::string::npos ? 0 : cut);
  std::vector<std::string>& chain = run.fresh_chain;
  while (!chain.empty() && !lies_below(target, chain.back())) {
    chain.pop_back();
  }
  if (chain.empty() || chain.back() != parent || platform::make_dir(target) != platform::NO_ERROR) {
    return false;
  }
  room_folder_made(chain.front(), target);
  return true;
}

}  // namespace

bool tree_copy_folder(const std::string& given_path, const std::string& /*source*/) {
  std::string target = tree_target(given_path);
  bool side_by_side = tree_run != nullptr && tree_run->pipeline;
  bool fresh = side_by_side && make_below_fresh(*tree_run, target);
  if (!fresh) {
    platform::PathFacts facts;
    platform::Result found = platform::path_facts(target, facts);
    if (found == platform::ERROR_FILENAME_EXCED_RANGE) {
      if (settle_queued()) {
        winlib::show_path_too_long(target);  // the limit is really reached: the copy stops here, and says so
        walk_state.copy_result = COPY_BAD_PATH;
      }
      return false;
    }
    if (found != platform::NO_ERROR || !facts.directory) {
      fresh = make_found_path(target) == 0;  // names from the disk: no typed-name check
    }
  }
  if (fresh && side_by_side) {
    tree_run->made.push_back({tree_run->pipeline->queued(), target});
    tree_run->fresh_chain.push_back(target);
  }
  if (tree_run != nullptr) {
    tree_run->fresh_folder = fresh;
  }
  return true;
}

bool tree_copy_file(const std::string& given_path, const std::string& source, bool link,
                    const platform::WalkStat* facts, winlib::CancelCheck& cancel) {
  std::string target = tree_target(given_path);
  if (!link) {
    bool queued = false;
    if (!queue_copy(source, target, facts, queued)) {
      return false;
    }
    if (queued) {
      return true;
    }
  }
  if (!settle_queued()) {
    return false;
  }
  for (;;) {
    // A file into a folder that was there before may meet an existing one: the replace question.
    int result = link ? copy_link_step(source, target)
                      : copy_one_file(source, target, COPY_KEEP_WINDOW, cancel, true, &tree_replace);
    if (result == COPY_OK || result == COPY_SKIPPED) {
      return true;
    }
    walk_state.copy_result = result;
    bool full = result == COPY_WRITE_FAILED || result == COPY_DISK_FULL;
    if (!full || !is_diskette(target) || !ask_new_diskette(target)) {
      return false;
    }
    walk_state.copy_result = COPY_OK;  // the same file again, onto the new diskette
  }
}

int copy_tree(std::string_view source, std::string_view destination_root) {
  std::string folder;
  std::string mask;
  split_at_last_backslash(source, ".\\", folder, mask);
  walk_state.mask = mask;
  walk_state.destination_root = destination_root;
  walk_state.stop = false;
  walk_state.copy_result = COPY_OK;
  tree_replace = ReplaceRule::ask;
  forget_free_space();
  std::string from;
  if (!absolute_path(folder, from)) {
    return COPY_BAD_PATH;
  }
  if (lies_in(tree_target(folder), from)) {
    (void)winlib::msg_box("cannot copy a directory into itself");
    return COPY_SAME_FILE;
  }
  std::int32_t counter = 0;
  winlib::CancelCheck cancel;
  TreeCopyRun run;
  run.pipeline = std::make_unique<CopyPipeline>(platform::walk_workers(), cancel);
  tree_run = &run;
  (void)walk_tree(folder, counter, WALK_COPY);
  if (walk_state.stop && walk_state.copy_result == COPY_OK) {
    run.pipeline->cancel();  // Esc between two files: what is still queued is dropped
    take_back_folders(run);
  } else {
    (void)settle_queued();
  }
  tree_run = nullptr;
  run.pipeline.reset();
  close_copy_window();
  return walk_state.copy_result;
}

}  // namespace fileops
