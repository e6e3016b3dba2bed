// The recursive walker over the platform walk: files first, then subdirectories, every entry (hidden ones
// too: the user level decides what lists show, not what a command on a folder takes), Esc between
// entries, and the command and copy actions; the size action takes the parallel walk (walk_totals).
#include "fileops/walker.h"

#include "exec/command_runner.h"
#include "fileops/copy.h"
#include "fileops/copy_internal.h"
#include "fileops/path_text.h"
#include "platform/files/dir_walk.h"
#include "platform/files/drives.h"
#include "platform/files/fs_info.h"
#include "platform/files/os2_path.h"
#include "platform/files/walk_totals.h"
#include "winlib/cancel_check.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/wild_match.h"
#include "winlib/window.h"

namespace fileops {

WalkState walk_state;
SpecialTexts special_texts;

namespace {

void run_in_window(const exec::CommandLine& line) {
  (void)exec::run_command(line, exec::SaveScreen::no, exec::Wait::no);
}

RecursiveRunner recursive_runner = run_in_window;

// The mask is matched against the name's OS/2 spelling, as the lists show it ("*.*" takes every name:
// a walk never hands out "." or ".."). Touches no shared state, so it may run on any thread.
bool mask_takes(const std::string& mask, std::string_view host_name, bool fold) {
  std::string name = platform::os2_name_of_host(host_name);
  return mask_matches(mask, fold ? lower_ascii(name) : name);
}

class TreeWalker : public platform::WalkVisitor {
 public:
  TreeWalker(int mode, std::int32_t& counter, std::string given_start, bool fold)
      : mode_(mode), counter_(counter), given_start_(std::move(given_start)), fold_(fold) {}

  platform::WalkStep enter(const platform::WalkEntry& folder) override {
    if (stopping() || (folder.depth > 0 && cancel_.requested())) {
      walk_state.stop = true;
      return platform::WalkStep::stop;
    }
    if (mode_ == WALK_COPY && !tree_copy_folder(given_path(folder), folder.os2_path())) {
      walk_state.stop = true;
      return platform::WalkStep::stop;
    }
    return platform::WalkStep::go_on;
  }

  // A folder whose entries cannot be read stops a copy with its name: what it holds would else be
  // missing from the copy without a word.
  platform::WalkStep not_entered(const platform::WalkEntry& folder, platform::WalkRefusal reason,
                                 platform::Result /*error*/) override {
    return reason == platform::WalkRefusal::unreadable ? unreadable(folder) : platform::WalkStep::go_on;
  }

  platform::WalkStep leave(const platform::WalkEntry& folder, bool complete) override {
    return complete ? platform::WalkStep::go_on : unreadable(folder);
  }

  platform::WalkStep visit(const platform::WalkEntry& entry) override {
    if (stopping() || cancel_.requested()) {
      walk_state.stop = true;
      return platform::WalkStep::stop;
    }
    if (!matches(entry)) {
      return platform::WalkStep::go_on;
    }
    act(entry);
    return walk_state.stop ? platform::WalkStep::stop : platform::WalkStep::go_on;
  }

 private:
  [[nodiscard]] static bool stopping() { return walk_state.stop; }

  platform::WalkStep unreadable(const platform::WalkEntry& folder) {
    if (mode_ != WALK_COPY || stopping()) {
      return platform::WalkStep::go_on;  // a walk that stops itself leaves its folders unfinished
    }
    (void)winlib::msg_box("File open error %s \n",
                          winlib::shown_name(folder.os2_path(), SHOWN_PATH_CELLS).c_str());
    walk_state.copy_result = COPY_NO_SOURCE;
    walk_state.stop = true;
    return platform::WalkStep::stop;
  }

  [[nodiscard]] bool matches(const platform::WalkEntry& entry) const {
    return walk_state.mask == "*.*" || mask_takes(walk_state.mask, entry.name, fold_);
  }

  // The entry's path as the walk of the caller's start text spells it ("SUB\X.TXT" below "SUB").
  [[nodiscard]] std::string given_path(const platform::WalkEntry& entry) const {
    std::string path = given_start_;
    if (!entry.relative.empty()) {
      path = join_path(path, entry.os2_relative());
    }
    return path;
  }

  void act(const platform::WalkEntry& entry) {
    switch (mode_) {
      case WALK_COMMAND:
        run_on(entry.os2_path());
        break;
      case WALK_COPY:
        if (entry.kind == platform::WalkKind::special) {
          winlib::msg_flash("%s skipped: not a file", winlib::shown_name(entry.os2_name(), 40).c_str());
        } else if (!tree_copy_file(given_path(entry), entry.os2_path(),
                                   entry.kind == platform::WalkKind::link,
                                   entry.facts != nullptr ? &entry.facts->stat : nullptr, cancel_)) {
          walk_state.stop = true;
        }
        break;
      default:
        break;
    }
  }

  // The command with the path appended as one value; shown with the path as it is.
  static void run_on(const std::string& path) {
    exec::CommandBuilder builder;
    builder.text(walk_state.command).text(" ").name(path);
    walk_state.command_line = builder.shown();
    winlib::win_printf_here("\n%s", winlib::shown_name(walk_state.command_line).c_str());
    exec::CommandLine line;
    if (!exec::build_command(builder, line)) {
      walk_state.stop = true;  // the same for every file: said once
    } else if (recursive_runner != nullptr) {
      recursive_runner(line);
    }
  }

  int mode_;
  std::int32_t& counter_;
  std::string given_start_;
  bool fold_;
  winlib::CancelCheck cancel_;
};

// The size action: every matching entry that is not a folder counted and sized by the parallel walk,
// which the main thread watches for Esc. A cancel leaves what was counted until then and stops the walk.
void size_tree(const std::string& start, bool fold, std::int32_t& counter) {
  platform::TotalsOptions options;
  if (walk_state.mask != "*.*") {
    options.counts = [mask = walk_state.mask, fold](std::string_view host_name) {
      return mask_takes(mask, host_name, fold);
    };
  }
  winlib::CancelCheck cancel;
  platform::WalkTotals totals;
  (void)platform::walk_totals(start, options, totals, [&cancel] { return cancel.requested(true); });
  counter += static_cast<std::int32_t>(totals.entries);
  walk_state.total_size += static_cast<std::int64_t>(totals.bytes);
  if (totals.end == platform::WalkEnd::stopped) {
    walk_state.stop = true;
  }
}

// Splits "FOLDER\MASK" into the walk mask and the folder (".\" without a "\").
std::string split_walk_path(const std::string& path) {
  std::string folder;
  std::string mask;
  split_at_last_backslash(path, ".\\", folder, mask);
  walk_state.mask = mask;
  return folder;
}

}  // namespace

void set_recursive_runner(RecursiveRunner runner) {
  recursive_runner = runner != nullptr ? runner : run_in_window;
}

int walk_tree(std::string& directory, std::int32_t& counter, int mode) {
  if (directory.size() > 3 && directory.back() == '\\') {
    directory.pop_back();
  }
  std::string start = directory.empty() ? std::string(".") : directory;
  char drive = platform::path_drive(start);
  bool fold = !platform::drive_keeps_case(drive != 0 ? drive : platform::current_drive_letter());
  if (mode == WALK_SIZE) {
    size_tree(start, fold, counter);
    return 0;
  }
  TreeWalker walker(mode, counter, directory, fold);
  platform::WalkOptions options;
  // The commands and copies run in name order, the same on every host.
  options.order = platform::WalkOrder::files_first_by_name;
  // Folders are read ahead, with the facts the action needs, except for commands: a command may
  // change folders that the walk has not reached yet.
  if (mode != WALK_COMMAND) {
    options.workers = platform::walk_workers();
    options.read_ahead = platform::WALK_READ_STAT;
  }
  platform::WalkEnd end = platform::WalkEnd::completed;
  (void)platform::walk_directory(start, walker, options, end);
  return 0;
}

std::int64_t dir_size(std::string path, int show) {
  walk_state.total_size = 0;
  std::int32_t counter = 0;
  std::string folder = split_walk_path(path);
  walk_state.stop = false;
  winlib::Window* box = nullptr;
  if (show != DIR_SIZE_SILENT) {
    (void)winlib::msg_open(&box, " Calculating directorysize !        ");
  }
  (void)walk_tree(folder, counter, WALK_SIZE);
  winlib::msg_close(box);
  if (show == 1) {
    (void)winlib::msg_box("%d Files found, total size %lld Bytes", counter,
                          static_cast<long long>(walk_state.total_size));
  }
  return walk_state.total_size;
}

int recursive_command(std::string path, const std::string& command) {
  walk_state.total_size = 0;
  std::int32_t counter = 0;
  std::string folder = split_walk_path(path);
  walk_state.command = command;
  walk_state.stop = false;
  winlib::Window* list = nullptr;
  winlib::win_list_open(&list, winlib::shown_name(folder));
  (void)walk_tree(folder, counter, WALK_COMMAND);
  winlib::win_list_close(&list);
  return 0;
}

}  // namespace fileops
