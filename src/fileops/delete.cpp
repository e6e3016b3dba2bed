// Deleting one file and whole trees. Trees are removed by the platform walk in post-order, each entry
// relative to its open folder and several at a time, with the counter box redrawn at most about 30
// times a second.
#include "fileops/delete.h"

#include <chrono>

#include "fileops/path_text.h"
#include "platform/files/dir_walk.h"
#include "platform/files/drives.h"
#include "platform/files/file_copy.h"
#include "platform/files/file_ops.h"
#include "platform/files/removal_queue.h"
#include "winlib/cancel_check.h"
#include "winlib/message_box.h"
#include "winlib/shown_name.h"
#include "winlib/window.h"

namespace fileops {
namespace {

constexpr const char* FILE_NOT_DELETED = "\nError : File %s not deleted !";
constexpr const char* DIR_NOT_DELETED = "\nError : Dir  %s not deleted !";
constexpr auto kRedrawEvery = std::chrono::milliseconds(33);

// The counter box of a recursive delete.
class CounterBox {
 public:
  CounterBox() { (void)winlib::msg_open(&window_, "%40s\n", ""); }
  ~CounterBox() { winlib::msg_close(window_); }
  CounterBox(const CounterBox&) = delete;
  CounterBox& operator=(const CounterBox&) = delete;

  void show(const DeleteCounts& counts, bool now) {
    auto time = std::chrono::steady_clock::now();
    if (window_ == nullptr || (!now && time < next_draw_)) {
      return;
    }
    next_draw_ = time + kRedrawEvery;
    winlib::Window* caller = winlib::current_window;
    winlib::win_select(window_);
    winlib::win_printf(1, 1, " %d Directories deleted ! ", counts.directories);
    winlib::win_printf(1, 2, " %d Files deleted ", counts.files);
    if (caller != nullptr && caller != window_ && caller->is_open != 0) {
      winlib::win_select(caller);
    }
  }

 private:
  winlib::Window* window_ = nullptr;
  std::chrono::steady_clock::time_point next_draw_{};
};

// Removes what the walk hands it: files (and links) as they come, folders after their contents. The
// removals run side by side on the removal queue's threads (they mostly wait for the file system); what
// failed is reported in the order of the walk, as a removal one entry at a time would report it.
class TreeRemover : public platform::WalkVisitor {
 public:
  TreeRemover(DeleteCounts& counts, CounterBox* box, bool subdirs_only)
      : counts_(counts),
        box_(box),
        subdirs_only_(subdirs_only),
        queue_(platform::RemovalQueue::threads_for_removal(), kMostPending) {}

  platform::WalkStep enter(const platform::WalkEntry& folder) override {
    queue_.folder_entered(folder);
    return platform::WalkStep::go_on;
  }

  platform::WalkStep visit(const platform::WalkEntry& entry) override {
    if (subdirs_only_ && entry.depth == 1) {
      return platform::WalkStep::go_on;
    }
    if (cancel_.requested()) {
      stopped_ = true;
      return platform::WalkStep::stop;
    }
    ++counts_.files;
    queue_.remove(entry);
    report(false);
    return platform::WalkStep::go_on;
  }

  platform::WalkStep leave(const platform::WalkEntry& folder, bool /*complete*/) override {
    if (stopped_ || (subdirs_only_ && folder.depth == 0)) {
      queue_.folder_left(folder, false);
    } else if (may_remove(folder)) {
      queue_.folder_left(folder, true);
    } else {
      queue_.folder_left(folder, false);
      queue_.refused(folder, platform::ERROR_ACCESS_DENIED);
    }
    report(false);
    return platform::WalkStep::go_on;
  }

  platform::WalkStep not_entered(const platform::WalkEntry& folder, platform::WalkRefusal reason,
                                 platform::Result /*error*/) override {
    if (reason == platform::WalkRefusal::unreadable && may_remove(folder)) {
      queue_.remove(folder);  // it may be empty
    } else {
      queue_.refused(folder, platform::ERROR_ACCESS_DENIED);
    }
    report(false);
    return platform::WalkStep::go_on;
  }

  [[nodiscard]] int result() const { return result_; }

  // Reports the failures among the outcomes that are in, in order (with `all`, after every removal is
  // done), and redraws the counts.
  void report(bool all) {
    for (const platform::RemovalQueue::Outcome& outcome : queue_.take(all)) {
      if (outcome.result != platform::NO_ERROR) {
        const char* text = outcome.kind == platform::WalkKind::directory ? DIR_NOT_DELETED : FILE_NOT_DELETED;
        (void)winlib::msg_box(text, winlib::shown_name(outcome.os2_path, SHOWN_PATH_CELLS).c_str());
        result_ = 0;
      }
    }
    counts_.directories = queue_.folders_removed();
    if (box_ != nullptr) {
      box_->show(counts_, all);
    }
  }

 private:
  static constexpr std::size_t kMostPending = 256;

  // A drive's root and the drive's current directory are never removed.
  static bool may_remove(const platform::WalkEntry& folder) {
    std::string path = folder.os2_path();
    std::string current;
    bool current_dir = platform::current_directory(path[0], current) == platform::NO_ERROR && current == path;
    return path.size() > 3 && !current_dir;
  }

  DeleteCounts& counts_;
  CounterBox* box_;
  bool subdirs_only_;
  winlib::CancelCheck cancel_;
  bool stopped_ = false;
  int result_ = 1;
  platform::RemovalQueue queue_;
};

int run_remover(std::string_view directory, DeleteCounts& counts, CounterBox* box, bool subdirs_only) {
  std::string path(directory);
  if (path.size() > 3 && path.back() == '\\') {
    path.pop_back();  // one trailing "\" is dropped
  }
  std::string full;
  if (!subdirs_only && platform::full_path(path, full) == platform::NO_ERROR && full.size() <= 3) {
    (void)winlib::msg_box(DIR_NOT_DELETED, winlib::shown_name(full, SHOWN_PATH_CELLS).c_str());
    return 0;  // a drive's root is never removed, nor anything below it on its behalf
  }
  platform::PathFacts facts;
  if (platform::path_facts(path, facts) == platform::NO_ERROR && facts.link) {
    // A link to a folder is removed as the link, never what it points to.
    if (subdirs_only) {
      return 1;
    }
    ++counts.files;
    if (platform::remove_dir(path) == platform::NO_ERROR) {
      return 1;
    }
    (void)winlib::msg_box(FILE_NOT_DELETED, winlib::shown_name(path, SHOWN_PATH_CELLS).c_str());
    return 0;
  }
  TreeRemover remover(counts, box, subdirs_only);
  platform::WalkOptions options;
  options.same_file_system = true;
  options.workers = platform::walk_workers();
  platform::WalkEnd end = platform::WalkEnd::completed;
  platform::Result walked = platform::walk_directory(path, remover, options, end);
  remover.report(true);
  if (walked != platform::NO_ERROR) {
    (void)winlib::msg_box(DIR_NOT_DELETED, winlib::shown_name(path, SHOWN_PATH_CELLS).c_str());
    return 0;
  }
  return remover.result();
}

int delete_with_box(std::string_view directory, bool subdirs_only) {
  DeleteCounts counts;
  int result = 0;
  {
    CounterBox box;
    result = run_remover(directory, counts, &box, subdirs_only);
  }
  (void)winlib::msg_box("%d Files and %d Directories deleted !", counts.files, counts.directories);
  return result;
}

}  // namespace

int remove_file_quietly(std::string_view path) {
  platform::Result result = platform::delete_file(path);
  if (result == platform::NO_ERROR) {
    return result;
  }
  std::uint8_t attr = 0;
  if (platform::get_attributes(path, attr) != platform::NO_ERROR || (attr & platform::FILE_LINK) != 0 ||
      (attr & platform::FILE_DIRECTORY) != 0 || (attr & platform::FILE_READONLY) == 0) {
    return result;
  }
  if (platform::set_attributes(path, static_cast<std::uint8_t>(attr & ~platform::FILE_READONLY)) !=
      platform::NO_ERROR) {
    return result;
  }
  return platform::delete_file(path);
}

bool delete_file(std::string_view path, std::string_view shown) {
  if (remove_file_quietly(path) == platform::NO_ERROR) {
    return true;
  }
  (void)winlib::msg_box(FILE_NOT_DELETED,
                        winlib::shown_name(shown.empty() ? path : shown, SHOWN_PATH_CELLS).c_str());
  return false;
}

int remove_tree(std::string_view directory, DeleteCounts& counts) {
  return run_remover(directory, counts, nullptr, false);
}

int delete_tree(std::string_view directory) {
  return delete_with_box(directory, false);
}

int delete_subdirs(std::string_view directory) {
  return delete_with_box(directory, true);
}

}  // namespace fileops
