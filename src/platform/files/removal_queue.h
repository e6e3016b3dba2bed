// Removal of a walked tree on several threads: the entries a walk hands out are removed side by side,
// each folder once everything in it is gone, and the outcomes come back in the order the entries were
// handed in, so that what the user is told is the same as for a removal one entry at a time.
//
// The walk drives it from its visitor on one thread: `folder_entered` and `folder_left` bracket a
// folder, `remove` queues a file (or link, or special file) of the current folder, and `refused`
// records an outcome decided without a removal. A removal may fail on its own (an entry that cannot
// be removed); a folder's removal is always tried after its contents, as rmdir would be.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/dir_walk.h"
#include "platform/system/result.h"

namespace platform {

class RemovalQueue {
 public:
  // One outcome, in the order of the calls that made it.
  struct Outcome {
    WalkKind kind = WalkKind::file;
    Result result = NO_ERROR;
    std::string os2_path;   // the entry's OS/2 path, for a failure
    std::string host_path;  // (kept for a failure until the path is spelled)
  };

  // `threads` removals run at once; at most `most_pending` outcomes wait to be taken.
  RemovalQueue(int threads, std::size_t most_pending);
  // Waits for what was queued.
  ~RemovalQueue();
  RemovalQueue(const RemovalQueue&) = delete;
  RemovalQueue& operator=(const RemovalQueue&) = delete;

  // The walk entered `folder`; the entries removed until the matching folder_left lie in it.
  void folder_entered(const WalkEntry& folder);
  // Queues the removal of an entry of the current folder (not a folder). Waits while `most_pending`
  // outcomes are not yet taken.
  void remove(const WalkEntry& entry);
  // Leaves the current folder; `remove_it` queues the folder's own removal, to run once its contents
  // are gone.
  void folder_left(const WalkEntry& folder, bool remove_it);
  // An outcome decided by the caller (a folder that may not be removed, or was not entered), put in
  // line with the others.
  void refused(const WalkEntry& entry, Result result);

  // The outcomes that are complete, in order, up to the first one still under way; with `all`, waits
  // for every queued removal first.
  [[nodiscard]] std::vector<Outcome> take(bool all);
  // Folders removed so far.
  [[nodiscard]] int folders_removed() const;

  // The number of removal threads a tree removal takes: removals mostly wait for the file system.
  static int threads_for_removal();

 private:
  struct Folder;
  struct Task {
    std::shared_ptr<Folder> in;  // the folder that holds the entry
    std::uint64_t sequence = 0;
    WalkKind kind = WalkKind::file;
    std::string host_path;
    std::size_t name_start = 0;
  };

  void note_start(const WalkEntry& entry);
  [[nodiscard]] std::shared_ptr<Folder> folder_of(const WalkEntry& entry);
  [[nodiscard]] Task task_for(const WalkEntry& entry);
  // These three with the lock held.
  std::uint64_t add_outcome(const Task& task);
  void queue_task(Task task);
  void finish(Task& task, Result result);
  void work();

  int threads_;
  std::size_t most_pending_;
  std::size_t start_length_ = 0;  // the start folder's host path ("/" counts as nothing)
  std::string start_os2_;
  std::vector<std::shared_ptr<Folder>> open_;  // the walk's open folders, innermost last
  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable outcome_done_;
  std::deque<Task> ready_;
  std::deque<Outcome> outcomes_;  // from sequence `first_outcome_` on
  std::deque<bool> done_;
  std::uint64_t first_outcome_ = 0;
  std::size_t pending_ = 0;  // removals queued or waiting for their folder's contents
  int folders_removed_ = 0;
  bool stop_ = false;
  std::vector<std::thread> pool_;
};

}  // namespace platform
